// The page: a program chosen from the list, or by ?programa=NAME, runs in the
// terminal in a fresh instance of the programs' module, as a console starts a fresh
// process; the page shows how it ended, and it can run again or another be chosen.
'use strict';

const names = ['evenodd', 'overten', 'stockval', 'launcher', 'repeats'];
const interrupted = 130;  // the status a shell gives a program ended by Ctrl-C

const terminal = new Terminal({
  cols: 100,
  rows: 26,
  convertEol: true,  // the programs end their lines with \n alone
  cursorBlink: true,
  fontFamily: 'ui-monospace, monospace',
  scrollback: 5000,
});
terminal.open(document.getElementById('terminal'));

const state = document.getElementById('estado');
const again = document.getElementById('de-novo');
const folderList = document.getElementById('pastas');
const folders = new Set();  // the page's own file system: the folders made in it

let run = null;  // the program that runs, or ran last: its name, console and status

terminal.onData((data) => run?.console.type(data));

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
  folderList.textContent = `Pastas desta pagina: ${[...folders].join(', ')}.`;
}

function finish(current, status) {
  if (run !== current || current.status !== null) return;
  current.status = status;
  current.console.close();
  valoresNext = valoresModule();  // ready for the next run
  state.textContent = status === interrupted
    ? `O programa ${current.name} foi interrompido (Ctrl-C): estado ${status}.`
    : `O programa ${current.name} terminou com o estado ${status}.`;
  again.hidden = false;
}

async function start(name) {
  if (run && run.status === null) finish(run, interrupted);
  const current = { name, status: null };
  current.console = new Console(terminal, {
    onInterrupt: () => finish(current, interrupted),
    openTab,
    makeFolder,
  });
  run = current;
  for (const link of document.querySelectorAll('#programas a')) {
    if (link.textContent === name) link.setAttribute('aria-current', 'page');
    else link.removeAttribute('aria-current');
  }
  state.textContent = `O programa ${name} esta a correr.`;
  again.hidden = true;
  terminal.reset();
  terminal.focus();
  // Each run gets a fresh instance, as a console starts a fresh process.
  const module = await valoresNext;
  module.console = current.console;
  const status = await module.ccall('valores_run', 'number', ['string'], [name], { async: true });
  finish(current, status);
}

// Read-only, for tests and tools: what the program wrote, how it ended, whether it
// waits. Typing goes through the terminal alone.
window.valores = Object.freeze({
  output: () => run?.console.output() ?? '',
  errors: () => run?.console.errors() ?? '',
  status: () => run?.status ?? null,
  waiting: () => (run !== null && run.status === null && run.console.waiting()),
});

again.addEventListener('click', () => start(run.name));
for (const link of document.querySelectorAll('#programas a')) {
  link.addEventListener('click', (event) => {
    event.preventDefault();
    history.pushState(null, '', link.href);
    start(link.textContent);
  });
}

const asked = new URLSearchParams(location.search).get('programa');
if (names.includes(asked)) start(asked);
else if (asked !== null) state.textContent = `Nao ha nenhum programa ${asked}. Escolha um programa.`;
