// The page: a program chosen from the list, or by ?programa=NAME, runs in the
// console in a fresh instance of the programs' module, as a console starts a fresh
// process; the page says how it ended, and it can run again or another be chosen.
// The answer field is the browser's own input, so every keyboard, paste, input
// method and screen reader works as in any form; only Enter, Ctrl-D, Ctrl-C and
// Ctrl-U mean what they mean at a terminal.
'use strict';

const names = ['evenodd', 'overten', 'stockval', 'launcher', 'repeats'];
const interrupted = 130;  // the status a shell gives a program ended by Ctrl-C

const byId = (id) => document.getElementById(id);
const field = byId('resposta');
const state = byId('estado');
const endButton = byId('fim');
const stopButton = byId('interromper');
const again = byId('de-novo');
const folderList = byId('pastas');
const commaHint = byId('virgula');
const screen = new Screen(byId('ecra'), byId('saida'), byId('cauda'), field, byId('anuncios'));
const folders = new Set();  // the page's own file system: the folders made in it

let run = null;  // the program that runs, or ran last: its name, console and status

const running = () => run !== null && run.status === null;

// The browser's own way of opening a site: a new tab, whose reference back to this
// page is cut before the site loads. False when the browser blocks the tab.
function openTab(url) {
  const tab = window.open('', '_blank');
  if (!tab) return false;
  tab.opener = null;
  tab.location.href = url;
  return true;
}

function makeFolder(name) {
  folders.add(name);
  folderList.textContent = `Pastas desta página: ${[...folders].join(', ')}.`;
}

function setRunning(yes) {
  field.disabled = !yes;
  endButton.disabled = !yes;
  stopButton.disabled = !yes;
  again.hidden = yes;
}

function finish(current, status) {
  if (run !== current || current.status !== null) return;
  current.status = status;
  current.console.close();
  valoresNext = valoresModule();  // ready for the next run
  const said = status === interrupted
    ? `O programa ${current.name} foi interrompido (Ctrl-C): estado ${status}.`
    : `O programa ${current.name} terminou com o estado ${status}.`;
  // Heard as one announcement: the result, then how the run ended. The status
  // line, below the console, changes after it and is brought into view.
  screen.speak(said);
  state.textContent = said;
  const hadFocus = document.activeElement === field;
  setRunning(false);
  hintComma();
  if (hadFocus) again.focus({ preventScroll: true });
  state.scrollIntoView({ block: 'nearest' });
}

async function start(name) {
  if (running()) finish(run, interrupted);
  const current = { name, status: null };
  current.console = new Console(screen, { openTab, makeFolder });
  run = current;
  for (const link of document.querySelectorAll('#programas a')) {
    if (link.textContent === name) link.setAttribute('aria-current', 'page');
    else link.removeAttribute('aria-current');
  }
  byId('consola').hidden = false;
  screen.clear();
  // Heard with the first prompt, before it, once the program waits.
  state.textContent = `O programa ${name} está a correr.`;
  screen.lead(state.textContent);
  field.value = '';
  fieldChanged();
  setRunning(true);
  field.focus({ preventScroll: true });
  // Each run gets a fresh instance, as a console starts a fresh process.
  const module = await valoresNext;
  if (run !== current) return;
  module.console = current.console;
  const status = await module.ccall('valores_run', 'number', ['string'], [name], { async: true });
  finish(current, status);
}

// The field grows with its text, from a few characters, and wraps under the
// prompt when the line has no more room.
function fitField() {
  field.style.width = `${Math.max(12, field.value.length + 2)}ch`;
}

// Ctrl-D: the line as it is, without a line end, or on an empty line the end of
// the input.
function endInput() {
  if (!running()) return;
  if (field.value === '') run.console.end();
  else run.console.hand(field.value);
  field.value = '';
  fieldChanged();
}

function interrupt() {
  if (!running()) return;
  screen.show('^C', 'eco');
  finish(run, interrupted);
}

// Enter: the line, with its line end.
function handLine() {
  if (!running()) return;
  run.console.hand(`${field.value}\n`);
  field.value = '';
  fieldChanged();
}

// After every change of the field's text: its width, and the comma's hint.
function fieldChanged() {
  fitField();
  hintComma();
}

// A decimal comma stops stockval's reads, as it stops scanf's: said beside the
// field as it is typed, while the bytes handed over stay what was typed.
function hintComma() {
  const show = running() && run.name === 'stockval' && field.value.includes(',');
  if (show && commaHint.hidden) field.setAttribute('aria-describedby', 'ajuda virgula');
  else if (!show && !commaHint.hidden) field.setAttribute('aria-describedby', 'ajuda');
  commaHint.hidden = !show;
}

field.addEventListener('input', fieldChanged);

// The field is in no form, so Enter is taken here: in a form, Firefox looked the
// field over as one to fill in, some 10 ms before the first prompt could show.
field.addEventListener('keydown', (event) => {
  if (event.altKey || event.metaKey || event.isComposing) return;
  // keyCode 229 is an input method's Enter that ends its composition (Safari
  // sends it after compositionend), which a form did not take as a submit either.
  if (event.key === 'Enter' && !event.ctrlKey && event.keyCode !== 229) {
    event.preventDefault();
    handLine();
    return;
  }
  if (!event.ctrlKey) return;
  const key = event.key.length === 1 ? event.key.toLowerCase() : event.code;
  if (key === 'd' || key === 'KeyD') {
    event.preventDefault();
    endInput();
  } else if (key === 'u' || key === 'KeyU') {
    event.preventDefault();
    field.value = '';
    fieldChanged();
  } else if ((key === 'c' || key === 'KeyC') && field.selectionStart === field.selectionEnd) {
    // With text selected in the field, Ctrl-C copies it, as everywhere else.
    event.preventDefault();
    interrupt();
  }
});

// A paste by any means is taken as if typed: each line end is an Enter, and what
// follows the last one stays in the field.
field.addEventListener('paste', (event) => {
  event.preventDefault();
  if (!running()) return;
  const text = event.clipboardData?.getData('text/plain') ?? '';
  const before = field.value.slice(0, field.selectionStart) + text;
  const after = field.value.slice(field.selectionEnd);
  const lines = before.split(/\r\n|\r|\n/);
  const rest = lines.pop();
  run.console.hand(lines.map((line) => `${line}\n`).join(''));
  field.value = rest + after;
  field.setSelectionRange(rest.length, rest.length);
  fieldChanged();
});

endButton.addEventListener('click', () => { endInput(); if (running()) field.focus(); });
stopButton.addEventListener('click', interrupt);
again.addEventListener('click', () => start(run.name));

// A tap or a click on the console puts the caret in the field, unless it selected
// text to copy.
byId('ecra').addEventListener('click', () => {
  if (running() && document.getSelection().isCollapsed) field.focus({ preventScroll: true });
});
window.visualViewport?.addEventListener('resize', () => { if (running()) screen.keepInView(); });

for (const link of document.querySelectorAll('#programas a')) {
  link.addEventListener('click', (event) => {
    event.preventDefault();
    history.pushState(null, '', link.href);
    start(link.textContent);
  });
}

// Read-only, for tests and tools: what the program wrote, how it ended, whether it
// waits, and whether all the page has to say is in the live region. Typing goes
// through the field alone.
window.valores = Object.freeze({
  output: () => run?.console.output() ?? '',
  errors: () => run?.console.errors() ?? '',
  status: () => run?.status ?? null,
  waiting: () => running() && run.console.waiting(),
  said: () => screen.said,
});

// Served over http(s), the site can be installed and keeps its files for use
// offline; from a file it needs neither, and a manifest there is refused.
if (location.protocol.startsWith('http')) {
  const manifest = document.createElement('link');
  manifest.rel = 'manifest';
  manifest.href = 'manifest.webmanifest';
  document.head.append(manifest);
  navigator.serviceWorker?.register('sw.js').catch(() => {});
}

// The check view, with its script, which loads only when the view first opens.
const checkView = byId('verificar');
const consoleParts = ['estado', 'comandos', 'dicas', 'pastas'].map(byId);

function showCheck(yes) {
  checkView.hidden = !yes;
  for (const part of consoleParts) part.hidden = yes;
  if (!yes || byId('check-script')) return;
  const script = document.createElement('script');
  script.id = 'check-script';
  script.src = 'check.js';
  script.onerror = () => {
    checkView.textContent = 'A verificação não carregou: abra a página uma vez com rede.';
  };
  document.body.append(script);
}

byId('ir-verificar').addEventListener('click', (event) => {
  event.preventDefault();
  history.pushState(null, '', event.currentTarget.href);
  fromAddress();
  checkView.scrollIntoView({ block: 'start' });
});

// The program that the address names, as it is plainly meant: in any letter case,
// with blanks around it.
function fromAddress() {
  const checking = new URLSearchParams(location.search).has('verificar');
  showCheck(checking);
  if (checking) {
    if (running()) finish(run, interrupted);
    byId('consola').hidden = true;
    for (const link of document.querySelectorAll('#programas a')) link.removeAttribute('aria-current');
    return;
  }
  const asked = new URLSearchParams(location.search).get('programa');
  const name = asked?.trim().toLowerCase() ?? null;
  if (names.includes(name)) {
    start(name);
    return;
  }
  if (running()) finish(run, interrupted);
  byId('consola').hidden = true;
  again.hidden = true;
  for (const link of document.querySelectorAll('#programas a')) link.removeAttribute('aria-current');
  state.textContent = name ? `Não há nenhum programa ${asked.trim()}. Escolha um programa.` : 'Escolha um programa.';
  if (name) screen.say(state.textContent);
}

// Back and Forward run the program of the address, as a fresh run.
window.addEventListener('popstate', fromAddress);
fromAddress();
