// The web page in a real browser, typed at with real key events, in the engine that
// ENGINE names: the native tests' sessions give the same bytes and statuses, the
// field and the last prompt are in view at every wait, and the line editing, paste,
// the ends of the input, Ctrl-C, running again and the page's faults of the past
// behave as on a console. In Chromium also: phones' ways of typing, zoom and small
// windows, the accessibility checks, the launcher's tabs and folder, and the site
// offline. Any error in the page's console fails the test that caused it.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync } from 'node:fs';
import { after, before, test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { launch } from './engines.mjs';
import { serve } from './serve.mjs';

const { ENGINE, BROWSER, SITE, NPM_DIR, SESSION_TABLE, SCREENSHOTS } = process.env;
const chromium = ENGINE === 'chromium';
const pageUrl = (program) => `${pathToFileURL(`${SITE}/index.html`).href}?programa=${program}`;
const sessions = JSON.parse(execFileSync(process.execPath, [SESSION_TABLE], { encoding: 'latin1' }));
const session = (name) => sessions.find((s) => s.name === name);

const prompts = (from, to) => {
  let text = '';
  for (let k = from; k <= to; ++k) text += `\nInsira o ${k} do valor a guardar: `;
  return text;
};
const menu = `${prompts(1, 10)}\nOpcoes: 1 - abrir www.duckduckgo.com, 2 - abrir www.un.org, 3 - criar a pasta lorvex42\nEscolha a opcao: `;
const pass = (op) => `1 2 3 4 5 6 7 8 9 10 ${op}`;
const vector = (even, odd) =>
  `${prompts(1, 4)}\nVector: (posicao par, conteudo): ${even}\nVector: (posicao impar, conteudo): ${odd}`;
const product = (k) => `\nInsira a quantidade e preco para o ${k} produto: `;
const erro = 'ERRO! Por favor meta valores positivos';
const repeatedPass = product(1) + product(2) + erro + product(3);

// stockval over `passes` passes with a negative second quantity: more than one
// 64 KiB read of the console for 10,000 of them.
const longPaste = (passes) => '1 1\n-1 1\n1 1\n'.repeat(passes);

let browser;
before(async () => {
  mkdirSync(SCREENSHOTS, { recursive: true });
  browser = await launch(ENGINE, BROWSER, NPM_DIR);
});
after(() => browser?.close());

// A page for one test, which fails the test on any error the page reports.
async function open(t, options) {
  const page = await browser.newPage(options);
  t.after(async () => {
    await page.close();
    assert.deepEqual(page.errors, [], 'errors in the page');
  });
  return page;
}

const hook = (page) => page.evaluate(() => ({
  output: valores.output(), errors: valores.errors(), status: valores.status(), waiting: valores.waiting(),
}));

async function until(page, fn, arg, message = 'the page did not get there in time') {
  for (const start = Date.now(); Date.now() - start < 20000;) {
    if (await page.evaluate(fn, arg)) return;
    await new Promise((resolve) => setTimeout(resolve, 10));
  }
  assert.fail(message);
}

// Until the program waits for input or has ended, and the page has said so in the
// live region (as a run starts, it holds what it says for a frame): its hook then.
async function settled(page) {
  await until(page, () => (valores.waiting() || valores.status() !== null) && valores.said());
  return hook(page);
}

// Until the program has ended and the page has said so: its hook then. A long paste
// may let the program wait for a moment between its pieces, so a test of how a
// run ends waits for the end itself.
async function ended(page) {
  await until(page, () => valores.status() !== null && valores.said());
  return hook(page);
}

// Opens a program's page and waits until the program waits or has ended: its hook then.
async function started(page, program) {
  await page.goto(pageUrl(program));
  return settled(page);
}

// What the screen shows at its foot, and whether the field and the end of the last
// line are inside both the console's box and the part of the page on view.
const view = (page) => page.evaluate(() => {
  const field = document.getElementById('resposta');
  const box = document.getElementById('ecra').getBoundingClientRect();
  const v = window.visualViewport;
  const seen = { top: v.offsetTop, left: v.offsetLeft, bottom: v.offsetTop + v.height, right: v.offsetLeft + v.width };
  const inside = (r, b) => r.top >= b.top - 1 && r.bottom <= b.bottom + 1 && r.left >= b.left - 1 && r.right <= b.right + 1;
  const text = document.getElementById('saida');
  const walker = document.createTreeWalker(text, NodeFilter.SHOW_TEXT);
  let node = null;
  while (walker.nextNode()) if (walker.currentNode.data.trimEnd() !== '') node = walker.currentNode;
  let lineEnd = null;
  if (node) {
    const range = document.createRange();
    const end = node.data.trimEnd().length;
    range.setStart(node, end - 1);
    range.setEnd(node, end);
    lineEnd = range.getBoundingClientRect();
  }
  const field_ = field.getBoundingClientRect();
  return {
    last: text.textContent.trimEnd().split('\n').at(-1).trimEnd(),
    field: inside(field_, box) && inside(field_, seen),
    prompt: lineEnd !== null && inside(lineEnd, box) && inside(lineEnd, seen),
    sideways: document.documentElement.scrollWidth > document.documentElement.clientWidth
      || document.getElementById('ecra').scrollWidth > document.getElementById('ecra').clientWidth,
  };
});

async function promptInView(page, output) {
  const last = output.slice(output.lastIndexOf('\n') + 1).trimEnd();
  const now = await view(page);
  assert.equal(now.last, last, 'the prompt is the last line on screen while the program waits');
  assert.ok(now.field, 'the field is in view while the program waits');
  assert.ok(now.prompt, 'the prompt is in view while the program waits');
  assert.ok(!now.sideways, 'nothing scrolls sideways');
}

// A paste event of the page's own making, `delay` ms later (Chromium).
const pasteLater = (page, text, delay) => page.evaluate(([pasted, wait]) => new Promise((resolve) => {
  setTimeout(() => {
    const data = new DataTransfer();
    data.setData('text/plain', pasted);
    document.getElementById('resposta')
      .dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
    resolve();
  }, wait);
}), [text, delay]);

// Types the characters of a line as keys; a control character, which no key puts
// into a text field, is pasted.
async function typeText(page, text) {
  for (const piece of text.match(/[\x20-\x7e]+|[^\x20-\x7e]/g) ?? []) {
    if (/^[\x20-\x7e]/.test(piece)) await page.type(piece);
    else await page.paste(piece);
  }
}

// Types a session's input a line at a time, each once the program waits for it,
// and checks the prompt in view each time. A last line without a line end is
// handed over with Ctrl-D, and Ctrl-D on an empty line then ends the input. A
// console's Enter gives a line end, so a carriage return is typed as Enter too.
async function typeSession(page, input, { type = typeText, enter = () => page.press('Enter') } = {}) {
  let rest = input;
  for (;;) {
    const now = await settled(page);
    if (now.status !== null) return now;
    assert.match(now.output, /: $/, 'the prompt is out before the program waits');
    await promptInView(page, now.output);
    const end = rest.search(/[\r\n]/);
    if (rest === '') {
      await page.press('Control+D');
    } else if (end < 0) {
      await type(rest);
      await page.press('Control+D');
      rest = '';
    } else {
      await type(rest.slice(0, end));
      await enter();
      rest = rest.slice(end + 1);
    }
  }
}

async function screenshot(page, name, options = {}) {
  if (chromium) await page.raw.screenshot({ path: `${SCREENSHOTS}/${name}.png`, ...options });
}

test('the native sessions give the same bytes and statuses through the page', async (t) => {
  const page = await open(t);
  const shot = new Set();
  for (const s of sessions) {
    const skip = !page.carriesNul && s.input.includes('\0') && 'no key and no clipboard of this engine carries a NUL';
    await t.test(s.name, { skip }, async () => {
      await page.goto(pageUrl(s.program));
      const end = await typeSession(page, s.input, { type: (text) => typeText(page, text) });
      assert.equal(end.output, s.output);
      assert.equal(end.status, s.status);
      assert.equal(end.errors, s.errors);
      if (!shot.has(s.program)) {
        shot.add(s.program);
        await screenshot(page, s.program);
      }
    });
  }
});

// Where a browser has no hex decoder of its own the page decodes the module by
// hand: both give the same bytes, a module that compiles.
test('the programs\' WebAssembly decoded by hand is the browser\'s own decoding', async (t) => {
  const page = await open(t);
  await started(page, 'evenodd');
  const result = await page.evaluate(() => {
    const own = Uint8Array.fromHex;
    const fast = valoresBytes(valoresWasmHex);
    delete Uint8Array.fromHex;
    try {
      const plain = valoresBytes(valoresWasmHex);
      return { same: fast.length === plain.length && fast.every((b, k) => b === plain[k]),
        compiles: WebAssembly.validate(plain), size: plain.length };
    } finally {
      if (own) Uint8Array.fromHex = own;
    }
  });
  assert.ok(result.same && result.compiles && result.size > 10000, JSON.stringify(result));
});

test('Backspace and Ctrl-U edit the line before Enter hands it over', async (t) => {
  const page = await open(t);
  await started(page, 'evenodd');
  await page.press('Backspace');  // nothing to erase yet
  await page.type('1x');
  await page.press('Backspace');
  await page.type(' 9 9');
  await page.press('Control+U');
  await page.type('1 2 3 44');
  await page.press('Backspace');
  await page.press('Enter');
  const end = await settled(page);
  assert.equal(end.output, vector('(0, 1) (2, 3)', '(1, 2) (3, 4)'));
  assert.equal(end.status, 0);
  // The line stays on screen after its prompt, as a console echoes it.
  assert.match(await page.evaluate(() => document.getElementById('saida').textContent), /guardar: 1 2 3 4\n/);
});

test('pasted lines are handed over as if typed, and what follows the last line end stays in the field', async (t) => {
  const page = await open(t);
  await started(page, 'stockval');
  await page.type('1');
  await page.paste(' 1\r\n-1 1\n1 1\r1 1\n1 1\n1');
  const waiting = await settled(page);
  assert.equal(waiting.output, repeatedPass + product(1) + product(2) + product(3));
  assert.equal(await page.evaluate(() => document.getElementById('resposta').value), '1');
  await page.type(' 3');
  await page.press('Enter');
  const end = await settled(page);
  assert.equal(end.output, `${repeatedPass}${product(1)}${product(2)}${product(3)}\nValor em stock: 9.0 euros.`);
  assert.equal(end.status, 0);
});

test('Ctrl-D hands over a line without its line end, and on an empty line ends the input', async (t) => {
  const page = await open(t);
  // Had the line come with a line end, stockval would ask for one more pass.
  await t.test('after some characters, then on the empty line', async () => {
    await started(page, 'stockval');
    await page.type('1 1 -1 1 1 1');
    await page.press('Control+D');
    const waiting = await settled(page);
    assert.equal(waiting.status, null);
    await page.press('Control+D');
    const end = await settled(page);
    assert.equal(end.output, session('stockval_ends_at_the_end_of_input').output);
    assert.equal(end.status, 1);
  });
  await t.test('on an empty line, for good', async () => {
    await started(page, 'launcher');
    await page.type('1 2 3');
    await page.press('Enter');
    await settled(page);
    await page.press('Control+D');
    const end = await settled(page);
    assert.equal(end.output, `${menu}\nErro! Escolha opcao 1, 2 ou 3`);
    assert.equal(end.status, 1);
  });
  await t.test('the button does the same', async () => {
    await started(page, 'stockval');
    await page.type('1 1 -1 1 1 1');
    await page.click('#fim');
    assert.equal((await settled(page)).status, null);
    await page.click('#fim');
    const end = await settled(page);
    assert.equal(end.output, session('stockval_ends_at_the_end_of_input').output);
    assert.equal(end.status, 1);
  });
});

test('Ctrl-C ends the program, the page says so, and it runs again', async (t) => {
  const page = await open(t);
  await started(page, 'evenodd');
  await page.type('1');
  await page.press('Enter');
  await settled(page);
  await page.type('2');
  await page.press('Control+C');
  const end = await settled(page);
  assert.equal(end.output, prompts(1, 2));
  assert.equal(end.status, 130);
  assert.match(await page.evaluate(() => document.getElementById('estado').textContent), /foi interrompido/);

  await page.click('#de-novo');
  const again = await settled(page);
  assert.deepEqual(again, { output: prompts(1, 1), errors: '', status: null, waiting: true });
  await typeSession(page, '4 3 2 1\n', { type: (text) => page.type(text) });
  const second = await hook(page);
  assert.equal(second.output, vector('(0, 4) (2, 2)', '(1, 3) (3, 1)'));
  assert.equal(second.status, 0);
  assert.match(await page.evaluate(() => document.getElementById('estado').textContent), /terminou com o estado 0/);

  await page.click('#programas a[href="?programa=overten"]');
  await settled(page);
  await page.click('#interromper');
  assert.equal((await settled(page)).status, 130);
  await page.click('#de-novo');
  await typeSession(page, '5 12 10 40 12\n', { type: (text) => page.type(text) });
  assert.equal((await hook(page)).output,
    `${prompts(1, 5)}\nNumeros acima de 10: 12\nNumeros acima de 10: 40\nNumeros acima de 10: 12`);
  assert.match(await page.evaluate(() => location.search), /^\?programa=overten$/);
});

test('faults of the past: long pastes, ends while busy, running again, switching, unknown names', async (t) => {
  const page = await open(t);
  await t.test('a paste longer than one read of 64 KiB', async () => {
    await started(page, 'stockval');
    await page.paste(`${longPaste(10000)}1 1\n1 1\n1 1\n`);
    const end = await settled(page);
    assert.equal(end.output, `${repeatedPass.repeat(10000)}${product(1)}${product(2)}${product(3)}\nValor em stock: 3.0 euros.`);
    assert.equal(end.status, 0);
  });
  const busy = { skip: !page.keysWhileBusy && "this engine's driver hands over a key only once the page is idle" };
  await t.test('Ctrl-D while the program is busy is kept behind what came before it', busy, async () => {
    await started(page, 'stockval');
    await page.evaluate(() => addEventListener('keydown', (event) => {
      if (event.key.toLowerCase() === 'd') window.busyAtKey = valores.status() === null && !valores.waiting();
    }, { capture: true }));
    await page.paste(longPaste(100000));
    await page.press('Control+D');
    const end = await settled(page);
    assert.equal(await page.evaluate(() => window.busyAtKey), true, 'the program was busy at Ctrl-D');
    // After the last line end stockval asks for one more pass, which then ends.
    assert.equal(end.output, repeatedPass.repeat(100001));
    assert.equal(end.status, 1);
  });
  await t.test('running again after Ctrl-D waits at the first prompt', async () => {
    await started(page, 'stockval');
    await page.type('1 1');
    await page.press('Enter');
    await settled(page);
    await page.press('Control+D');
    const ended = await settled(page);
    assert.equal(ended.output, `${product(1)}${product(2)}${product(3)}\nValor em stock: 3.0 euros.`);
    assert.equal(ended.status, 0);
    await page.click('#de-novo');
    const again = await settled(page);
    assert.deepEqual(again, { output: product(1), errors: '', status: null, waiting: true });
  });
  await t.test('another program chosen while one reads a long paste', async () => {
    await page.paste(longPaste(10000));
    await page.click('#programas a[href="?programa=evenodd"]');
    const fresh = await settled(page);
    assert.deepEqual(fresh, { output: prompts(1, 1), errors: '', status: null, waiting: true });
    await page.type('10 20 30 40');
    await page.press('Enter');
    const end = await settled(page);
    assert.equal(end.output, session('evenodd_pairs').output);
    assert.equal(await page.evaluate(() => document.getElementById('saida').textContent.includes('produto')), false);
  });
  await t.test('?programa= with an unknown name', async () => {
    await page.goto(pageUrl('evenodds'));
    assert.equal(await page.evaluate(() => document.getElementById('estado').textContent),
      'Não há nenhum programa evenodds. Escolha um programa.');
    assert.deepEqual(await hook(page), { output: '', errors: '', status: null, waiting: false });
    assert.equal(await page.evaluate(() => document.getElementById('consola').hidden), true);
  });
});

// What no other test watched, each found unwatched by a fault planted in a copy.
test('the field, the echo and the screen, as a console has them', async (t) => {
  const page = await open(t);
  const focused = () => page.evaluate(() => document.activeElement?.id ?? null);
  await t.test('a paste over selected text in the field takes its place', async () => {
    await started(page, 'evenodd');
    await page.type('9 9');
    await page.press('Shift+Home');
    await page.paste('10 20 30 40\n');
    const end = await settled(page);
    assert.equal(end.output, session('evenodd_pairs').output);
  });
  await t.test('focus stays in the field after "Terminar a entrada", and goes to "Correr de novo" at the end', async () => {
    await started(page, 'stockval');
    await page.type('1 1 -1 1 1 1');
    await page.click('#fim');
    assert.equal((await settled(page)).status, null);
    assert.equal(await focused(), 'resposta');
    await page.press('Control+D');
    assert.equal((await settled(page)).status, 1);
    assert.equal(await focused(), 'de-novo');
  });
  await t.test('Ctrl-C with text selected copies it; without, it interrupts and echoes ^C', async () => {
    await started(page, 'evenodd');
    await page.type('12');
    await page.press('Shift+Home');
    await page.press('Control+C');
    assert.equal((await hook(page)).status, null, 'still running');
    assert.equal(await page.evaluate(() => document.getElementById('resposta').value), '12');
    await page.press('End');
    await page.press('Control+C');
    assert.equal((await settled(page)).status, 130);
    const last = await page.evaluate(() => {
      const piece = [...document.querySelectorAll('#saida span')].at(-1);
      return [piece.className, piece.textContent];
    });
    assert.deepEqual(last, ['eco', '^C']);
  });
  await t.test('typed text in its own colour, and not spoken again', async () => {
    await started(page, 'evenodd');
    await page.type('77');
    await page.press('Enter');
    await settled(page);
    const typed = await page.evaluate(() => [...document.querySelectorAll('#saida .eco')]
      .map((e) => [e.textContent, getComputedStyle(e).color]));
    assert.deepEqual(typed, [['77\n', 'rgb(159, 208, 255)']]);
    const spoken = await page.evaluate(() => document.getElementById('anuncios').textContent);
    assert.ok(!spoken.includes('77'), `the live region says only the program's text: ${spoken}`);
  });
  await t.test('the screen keeps its last lines, and they are the output\'s end', async () => {
    await started(page, 'stockval');
    // In several writes, each drawn on its own: the oldest lines must go.
    for (let k = 0; k < 4; ++k) {
      await page.paste(longPaste(400));
      await settled(page);
    }
    await page.paste('1 1\n1 1\n1 1\n');
    const end = await settled(page);
    assert.equal(end.status, 0);
    const shown = await page.evaluate(() => ({
      text: [...document.querySelectorAll('#saida .saida')].map((e) => e.textContent).join(''),
      lines: document.getElementById('saida').textContent.split('\n').length,
    }));
    assert.ok(shown.lines <= 3001, `${shown.lines} lines on screen`);
    assert.ok(shown.text.split('\n').length > 100);
    assert.ok(end.output.endsWith(shown.text), 'what the screen shows is the end of the output');
  });
  await t.test('a long burst is spoken as its count of lines, in a log', async () => {
    await started(page, 'stockval');
    await page.paste(`${longPaste(50)}1 1\n1 1\n1 1\n`);
    const end = await ended(page);
    const burst = end.output.slice(product(1).length);
    const count = burst.split('\n').length - 1;
    const log = await page.evaluate(() => {
      const region = document.getElementById('anuncios');
      return { role: region.getAttribute('role'), items: [...region.children].map((p) => p.textContent) };
    });
    assert.equal(log.role, 'log');
    assert.deepEqual(log.items.slice(0, -1), [`O programa stockval está a correr.\n${product(1).trim()}`]);
    assert.ok(log.items.at(-1).startsWith(`${count} linhas, e por fim:\n`), log.items.at(-1));
  });
  const busy = { skip: !page.keysWhileBusy && "this engine's driver hands over a key only once the page is idle" };
  await t.test('lines typed while a long paste is read are all taken, in order', busy, async () => {
    await started(page, 'stockval');
    await page.evaluate(() => addEventListener('keydown', () => {
      window.busyAtKey ??= valores.status() === null && !valores.waiting();
    }, { capture: true }));
    await page.paste(longPaste(100000));
    for (let k = 0; k < 3; ++k) {
      await page.type('1 1');
      await page.press('Enter');
    }
    const end = await settled(page);
    assert.equal(await page.evaluate(() => window.busyAtKey), true, 'the program was still reading the paste');
    assert.equal(end.output, `${repeatedPass.repeat(100000)}${product(1)}${product(2)}${product(3)}\nValor em stock: 3.0 euros.`);
    assert.equal(end.status, 0);
  });
});

// What the page finds in its address, and Back and Forward through the programs
// chosen: each a fresh run of the program that the address names.
test('names in the address and the history of the programs chosen', async (t) => {
  const page = await open(t);
  const shown = () => page.evaluate(() => ({
    state: document.getElementById('estado').textContent,
    console: !document.getElementById('consola').hidden,
    current: document.querySelector('#programas a[aria-current]')?.textContent ?? null,
  }));
  await t.test('a name in capitals with blanks around it is the program', async () => {
    assert.deepEqual(await started(page, '%20EVENODD%20'), { output: prompts(1, 1), errors: '', status: null, waiting: true });
    assert.equal((await shown()).current, 'evenodd');
  });
  await t.test('no name, and only blanks, ask for a program with no stray blank', async () => {
    for (const asked of ['', '%20%20']) {
      await page.goto(pageUrl(asked));
      assert.deepEqual(await shown(), { state: 'Escolha um programa.', console: false, current: null });
    }
  });
  await t.test('Back and Forward run the program of the address afresh', async () => {
    await page.goto(pageUrl(''));
    await page.click('#programas a[href="?programa=evenodd"]');
    await settled(page);
    await page.type('10 20');
    await page.press('Enter');
    await settled(page);
    await page.click('#programas a[href="?programa=stockval"]');
    assert.deepEqual(await settled(page), { output: product(1), errors: '', status: null, waiting: true });
    await page.evaluate(() => history.back());
    await until(page, () => location.search === '?programa=evenodd' && valores.output() === '\nInsira o 1 do valor a guardar: ');
    assert.deepEqual(await settled(page), { output: prompts(1, 1), errors: '', status: null, waiting: true });
    assert.equal((await shown()).current, 'evenodd');
    await page.evaluate(() => history.back());
    await until(page, () => location.search === '?programa=');
    assert.deepEqual(await shown(), { state: 'Escolha um programa.', console: false, current: null });
    assert.equal(await page.evaluate(() => valores.waiting()), false, 'no program runs');
    await page.evaluate(() => history.forward());
    await until(page, () => location.search === '?programa=evenodd');
    assert.deepEqual(await settled(page), { output: prompts(1, 1), errors: '', status: null, waiting: true });
  });
});

// What the live region says, in order: the status, then the first prompt, in one
// announcement, and at the end one announcement of the result, then how the run
// ended; the status line changes only after it.
test('the live region says the status first, and at the end the result then how it ended', async (t) => {
  const page = await open(t);
  const items = () => page.evaluate(() => [...document.getElementById('anuncios').children].map((p) => p.textContent));
  await started(page, 'overten');
  await until(page, () => document.getElementById('anuncios').childElementCount > 0);
  assert.deepEqual(await items(), ['O programa overten está a correr.\nInsira o 1 do valor a guardar:']);
  await page.evaluate(() => {
    window.changes = [];
    for (const id of ['anuncios', 'estado']) {
      new MutationObserver(() => window.changes.push(id)).observe(document.getElementById(id),
        { childList: true, subtree: true, characterData: true });
    }
  });
  for (const number of ['11', '2', '13', '4', '15']) {
    await settled(page);
    await page.type(number);
    await page.press('Enter');
  }
  assert.equal((await settled(page)).status, 0);
  const said = await items();
  assert.deepEqual(said.slice(0, 2), ['Insira o 4 do valor a guardar:', 'Insira o 5 do valor a guardar:'],
    'the live region keeps its last three');
  assert.ok(said.at(-1).endsWith('\nNumeros acima de 10: 15\nO programa overten terminou com o estado 0.'),
    `the result, then how it ended, in one announcement: ${said.at(-1)}`);
  const changes = await page.evaluate(() => window.changes);
  assert.equal(changes.at(-1), 'estado', 'the status line changes after the announcement');
  assert.equal(changes.filter((id) => id === 'estado').length, 1);
  assert.equal(await page.evaluate(() => document.getElementById('estado').textContent),
    'O programa overten terminou com o estado 0.');

  // Running again moves the focus to the field; a screen reader drops what a live
  // region says in the frame the focus moves in, so the first item comes a frame later.
  await page.evaluate(() => {
    window.frame = 0;
    const tick = () => { ++window.frame; requestAnimationFrame(tick); };
    requestAnimationFrame(tick);
    document.getElementById('resposta').addEventListener('focus', () => { window.focusedIn = window.frame; });
    const region = document.getElementById('anuncios');
    new MutationObserver(() => { if (region.childElementCount > 0) window.saidIn ??= window.frame; })
      .observe(region, { childList: true });
  });
  assert.equal(await page.evaluate(() => document.activeElement.id), 'de-novo');
  await page.press('Enter');
  await until(page, () => window.saidIn !== undefined);
  const frames = await page.evaluate(() => [window.focusedIn, window.saidIn]);
  assert.ok(frames[1] > frames[0], `the focus moved in frame ${frames[0]}, the status was said in frame ${frames[1]}`);
  assert.deepEqual(await items(), ['O programa overten está a correr.\nInsira o 1 do valor a guardar:']);
});

test('Tab and Shift+Tab move out of the field, as from any form field', async (t) => {
  const page = await open(t);
  await started(page, 'evenodd');
  const focused = () => page.evaluate(() => document.activeElement.id || document.activeElement.textContent);
  assert.equal(await focused(), 'resposta');
  await page.press('Tab');
  assert.equal(await focused(), 'fim');
  await page.press('Shift+Tab');
  assert.equal(await focused(), 'resposta');
  await page.press('Shift+Tab');
  assert.equal(await focused(), 'repeats');
  assert.equal((await hook(page)).output, prompts(1, 1), 'no key reached the program');
});

// The rest needs Chromium's emulation of devices, its clipboard and its
// accessibility tree.
const inChromium = { skip: chromium ? false : `the phones, zoom, accessibility and offline checks run in Chromium` };

const phone = { viewport: { width: 360, height: 740 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

test('a real Ctrl+V and Shift+Insert paste from the clipboard', inChromium, async (t) => {
  const page = await open(t, { permissions: ['clipboard-read', 'clipboard-write'] });
  await started(page, 'evenodd');
  await page.evaluate(() => navigator.clipboard.writeText('10 20\n30'));
  await page.press('Control+V');
  await settled(page);
  assert.equal(await page.evaluate(() => document.getElementById('resposta').value), '30');
  await page.evaluate(() => navigator.clipboard.writeText(' 40\n'));
  await page.press('Shift+Insert');
  const end = await settled(page);
  assert.equal(end.output, session('evenodd_pairs').output);
});

test('phones: a tap, inserted text, an input method and keys of code 229 give the native bytes', inChromium, async (t) => {
  const page = await open(t, phone);
  const cdp = await page.context.newCDPSession(page.raw);
  const ways = {
    'inserted text': (text) => cdp.send('Input.insertText', { text }),
    'an input method': async (text) => {
      await cdp.send('Input.imeSetComposition', { text, selectionStart: text.length, selectionEnd: text.length });
      await cdp.send('Input.insertText', { text });
    },
  };
  // An Android keyboard: keydown 229 "Unidentified" and then the text, key by key.
  for (const pause of [0, 50, 150]) {
    ways[`keys of code 229, ${pause} ms apart`] = async (text) => {
      for (const c of text) {
        await cdp.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', key: 'Unidentified', windowsVirtualKeyCode: 229 });
        await cdp.send('Input.insertText', { text: c });
        await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'Unidentified', windowsVirtualKeyCode: 229 });
        if (pause) await new Promise((resolve) => setTimeout(resolve, pause));
      }
    };
  }
  const cases = ['evenodd_pairs', 'stockval_quantity_with_a_point', 'overten_lone_minus', 'stockval_negative_price'];
  for (const [way, type] of Object.entries(ways)) {
    await t.test(way, async () => {
      for (const name of cases) {
        const s = session(name);
        await started(page, s.program);
        await page.raw.tap('#ecra');
        assert.equal(await page.evaluate(() => document.activeElement.id), 'resposta');
        const end = await typeSession(page, `${s.input}\n`, { type });
        assert.equal(end.output, s.output, name);
        assert.equal(end.status, s.status, name);
      }
    });
  }
});

// An input method's Enter that ends its composition (keyCode 229, as Safari sends
// it) is the input method's own: it hands nothing over, and the Enter after it does.
test('an input method\'s Enter hands nothing over, and the Enter after it does', inChromium, async (t) => {
  const page = await open(t);
  const cdp = await page.context.newCDPSession(page.raw);
  await started(page, 'evenodd');
  await page.type('1 2 3 4');
  for (const type of ['rawKeyDown', 'keyUp']) {
    await cdp.send('Input.dispatchKeyEvent', { type, key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 229 });
  }
  assert.equal(await page.evaluate(() => document.getElementById('resposta').value), '1 2 3 4');
  await page.press('Enter');
  const end = await settled(page);
  assert.equal(end.output, vector('(0, 1) (2, 3)', '(1, 2) (3, 4)'));
});

// Older Chromium compiles and makes no module of more than 4 KB at once on the
// page's own thread: there the page does both in the background, run after run.
test('where a module cannot be compiled at once, the programs run all the same', inChromium, async (t) => {
  const page = await open(t);
  await page.raw.addInitScript(() => {
    const { Module } = WebAssembly;
    for (const name of ['Module', 'Instance']) {
      WebAssembly[name] = function refused(module) {
        if (name === 'Instance' && !(module instanceof Module)) {
          throw new TypeError('WebAssembly.Instance(): Argument 0 must be a WebAssembly.Module');
        }
        throw new RangeError(`WebAssembly.${name} is disallowed on the main thread, if the buffer size is larger than 4KB`);
      };
    }
  });
  for (const name of ['evenodd_pairs', 'overten_each_above_ten_in_order']) {
    const s = session(name);
    await page.goto(pageUrl(s.program));
    const end = await typeSession(page, s.input, { type: (text) => typeText(page, text) });
    assert.equal(end.output, s.output);
    assert.equal(end.status, s.status);
  }
  // Again, from the module compiled in the background for the run before.
  const s = session('overten_each_above_ten_in_order');
  await page.click('#de-novo');
  const again = await typeSession(page, s.input, { type: (text) => typeText(page, text) });
  assert.equal(again.output, s.output);
});

test('phones: a launcher session fits a 360 px screen, and the field stays in view', inChromium, async (t) => {
  const page = await open(t, phone);
  await page.goto(pageUrl('launcher'));
  const end = await typeSession(page, `${pass('0')}\n${pass('3')}\n`, { type: (text) => page.type(text) });
  assert.equal(end.output, `${menu}\nErro! Escolha opcao 1, 2 ou 3${menu}\nO programa acria uma pasta com o nome lorvex42`);
  assert.equal((await view(page)).sideways, false);
  await page.click('#de-novo');
  await settled(page);
  await page.type('1 2 3');
  await page.press('Enter');
  await settled(page);
  await screenshot(page, 'phone', { fullPage: false });
});

test('zoom and small windows: the field and the prompt in view at every wait', inChromium, async (t) => {
  // A 1280 x 720 window at 200% and at 400%, and a short, wide one.
  for (const [name, size] of [['200%', [640, 360]], ['400%', [320, 180]], ['short', [1100, 240]]]) {
    await t.test(name, async (st) => {
      const page = await open(st, { viewport: { width: size[0], height: size[1] }, deviceScaleFactor: 1 });
      await page.goto(pageUrl('launcher'));
      const end = await typeSession(page, `${pass('4')}\n${pass('0')}\n${pass('3')}\n`, { type: (text) => page.type(text) });
      assert.equal(end.status, 0);
    });
  }
});

test('accessibility: no violation, prompts in the tree and spoken at once', inChromium, async (t) => {
  const page = await open(t);
  const axe = readFileSync(`${NPM_DIR}/node_modules/axe-core/axe.min.js`, 'utf8');
  const violations = async () => {
    await page.raw.addScriptTag({ content: axe });
    const found = await page.evaluate(() => axe.run(document, { preload: false }).then((r) => r.violations.map((v) => `${v.id}: ${v.help}`)));
    assert.deepEqual(found, []);
  };
  await started(page, 'overten');
  await violations();
  // The field is described in one short sentence, and the live region has no name
  // to say before each thing it says.
  const described = await page.evaluate(() => document.getElementById('resposta').getAttribute('aria-describedby')
    .split(' ').map((id) => document.getElementById(id).textContent).join(' '));
  assert.ok(described.length <= 80, `the field's description has ${described.length} characters`);
  const { nodes: tree } = await (await page.context.newCDPSession(page.raw)).send('Accessibility.getFullAXTree');
  const log = tree.find((node) => node.role?.value === 'log');
  assert.ok(log, 'the live region is a log');
  assert.equal(log.name?.value ?? '', '', 'the log has no name of its own');

  // The frame in which each prompt is written to the screen, and the one in which
  // its text is in the live region: spoken at once is spoken in the same frame.
  await page.evaluate(() => {
    window.frame = 0;
    const tick = () => { ++window.frame; requestAnimationFrame(tick); };
    requestAnimationFrame(tick);
    const watch = (id, into) => {
      const node = document.getElementById(id);
      window[into] = [];
      new MutationObserver(() => window[into].push([window.frame, node.textContent])).observe(node,
        { childList: true, subtree: true, characterData: true });
    };
    watch('anuncios', 'heard');
    watch('saida', 'written');
  });
  const cdp = await page.context.newCDPSession(page.raw);
  for (let k = 2; k <= 5; ++k) {
    await page.type(String(k * 7));
    await page.press('Enter');
    await settled(page);
    const prompt = `Insira o ${k} do valor a guardar:`;
    const { nodes } = await cdp.send('Accessibility.getFullAXTree');
    assert.ok(nodes.some((node) => String(node.name?.value ?? '').includes(prompt)), `${prompt} in the accessibility tree`);
    const [wrote, heard] = await page.evaluate((p) => [
      window.written.find(([, text]) => text.includes(p))?.[0],
      window.heard.find(([, text]) => text.includes(p))?.[0]], prompt);
    assert.ok(heard !== undefined, `${prompt} spoken`);
    assert.equal(heard, wrote, `${prompt} written in frame ${wrote}, spoken in frame ${heard}`);
  }
  await page.type('40');
  await page.press('Enter');
  const end = await settled(page);
  assert.equal(end.status, 0);
  assert.match(await page.evaluate(() => document.getElementById('anuncios').textContent), /Numeros acima de 10: 14/);
  await violations();

  // A long burst is spoken as a count and its last lines, not line by line.
  await started(page, 'stockval');
  await page.paste(`${longPaste(1000)}1 1\n1 1\n1 1\n`);
  await settled(page);
  const spoken = await page.evaluate(() => document.getElementById('anuncios').textContent);
  assert.ok(spoken.length < 500, `a burst spoken in ${spoken.length} characters`);
  assert.match(spoken, /Valor em stock: 3.0 euros/);
});

// The field where it waits: at least 24 px high, and with a border that shows it
// on the console when the focus is elsewhere.
test('on a 320 px phone the field is tall enough to tap, seen without the focus, and the end in view', inChromium, async (t) => {
  const page = await open(t, { viewport: { width: 320, height: 640 }, isMobile: true, hasTouch: true });
  await started(page, 'evenodd');
  await page.evaluate(() => document.getElementById('resposta').blur());
  const look = await page.evaluate(() => {
    const field = document.getElementById('resposta');
    const style = getComputedStyle(field);
    return { height: field.getBoundingClientRect().height, width: style.borderTopWidth, colour: style.borderTopColor,
      focused: document.activeElement === field };
  });
  assert.equal(look.focused, false);
  assert.ok(look.height >= 24, `the field is ${look.height} px high`);
  assert.equal(look.width, '1px');
  assert.equal(look.colour, 'rgb(138, 138, 138)', 'a border of 5.6:1 on the console');

  // At the end, the line that says how the run ended is in view, under the console.
  await page.raw.focus('#resposta');
  const end = await typeSession(page, '10 20 30 40\n', { type: (text) => page.type(text) });
  assert.equal(end.status, 0);
  const seen = await page.evaluate(() => {
    const line = document.getElementById('estado').getBoundingClientRect();
    const v = window.visualViewport;
    return line.top >= v.offsetTop - 1 && line.bottom <= v.offsetTop + v.height + 1;
  });
  assert.ok(seen, 'how the run ended is in view at its end');
});

test('the launcher opens each site in a new tab with no way back to the page', inChromium, async (t) => {
  const page = await open(t);
  // The sites' tabs open on a stand-in page: the machine may have no network.
  await page.context.route(/^https:\/\/www\.(duckduckgo\.com|un\.org)\//,
    (route) => route.fulfill({ contentType: 'text/html', body: '<title>site</title>' }));
  for (const [op, host] of [['1', 'www.duckduckgo.com'], ['2', 'www.un.org']]) {
    await t.test(host, async () => {
      await page.goto(pageUrl('launcher'));
      const tab = page.context.waitForEvent('page');
      const end = await typeSession(page, `${pass(op)}\n`, { type: (text) => page.type(text) });
      assert.equal(end.output, `${menu}\nO programa abre 1 seguidas o site ${host}`);
      assert.equal(end.errors, '');
      assert.equal(end.status, 0);
      const opened = await tab;
      await opened.waitForURL(`https://${host}/`);
      assert.equal(await opened.evaluate(() => window.opener), null);
      await opened.close();
    });
  }
});

test('a tab that the browser blocks is said on standard error and changes nothing else', inChromium, async (t) => {
  const page = await open(t);
  await started(page, 'launcher');
  const tabs = page.context.pages().length;
  // A paste from a script, once the last user action has expired: the browser then
  // blocks the tab, as it blocks every tab that no person asked for. (The driver's
  // own calls count as user actions, so the wait is inside the page.)
  await pasteLater(page, `${pass('1')}\n`, 6000);
  const end = await settled(page);
  assert.equal(end.output, `${menu}\nO programa abre 1 seguidas o site www.duckduckgo.com`);
  assert.equal(end.errors, 'launcher: nao foi possivel abrir o navegador: Permission denied\n');
  assert.equal(end.status, 0);
  assert.equal(page.context.pages().length, tabs);
  const colour = await page.evaluate(() => getComputedStyle(document.querySelector('#saida .erro')).color);
  assert.equal(colour, 'rgb(255, 143, 143)', 'standard error in the colour of 8.7:1 on the console');
});

test('a decimal comma is explained on standard error, in its colour, after the prompt it answers', inChromium, async (t) => {
  const page = await open(t);
  await page.goto(pageUrl('stockval'));
  const end = await typeSession(page, '1 2\n1 4,5\n', { type: (text) => page.type(text) });
  const line = 'stockval: a leitura parou na virgula (linha 2, coluna 4): escreva os numeros com ponto, por exemplo 4.5\n';
  assert.equal(end.errors, line);
  assert.equal(end.output, `${[1, 2, 3].map((k) => `\nInsira a quantidade e preco para o ${k} produto: `).join('')}\nValor em stock: 12.0 euros.`);
  assert.equal(end.status, 0);
  const shown = await page.evaluate(() => [...document.querySelectorAll('#saida .erro')].map((e) => [e.textContent, getComputedStyle(e).color]));
  assert.deepEqual(shown, [[line, 'rgb(255, 143, 143)']]);
  const screen = await page.evaluate(() => document.getElementById('saida').textContent);
  assert.ok(screen.includes(`3 produto: ${line}`), 'the line right after the prompt it answers');
});

test('a comma typed in stockval shows how decimals are written, and the bytes stay as typed', async (t) => {
  const page = await open(t);
  await started(page, 'stockval');
  const hint = () => page.evaluate(() => ({
    shown: !document.getElementById('virgula').hidden,
    described: document.getElementById('resposta').getAttribute('aria-describedby'),
  }));
  assert.deepEqual(await hint(), { shown: false, described: 'ajuda' });
  await page.type('1 4,5');
  assert.deepEqual(await hint(), { shown: true, described: 'ajuda virgula' });
  assert.equal(await page.evaluate(() => document.getElementById('virgula').textContent),
    'Escreva os decimais com ponto: 1.5, não 1,5.');
  await page.press('Enter');
  const end = await settled(page);
  assert.equal(end.output, `${product(1)}${product(2)}${product(3)}\nValor em stock: 12.0 euros.`);
  assert.match(end.errors, /parou na virgula \(linha 1, coluna 4\)/, 'the program got the comma');
  assert.deepEqual(await hint(), { shown: false, described: 'ajuda' });
  await started(page, 'evenodd');
  await page.type('1,5');
  assert.equal((await hint()).shown, false, 'only stockval reads decimals');
});

test('the folder is made in the page, and is there already the second time', inChromium, async (t) => {
  const page = await open(t);
  await page.goto(pageUrl('launcher'));
  const folders = () => page.evaluate(() => document.getElementById('pastas').textContent);
  assert.doesNotMatch(await folders(), /lorvex42/);
  for (let time = 0; time < 2; ++time) {
    if (time > 0) await page.click('#de-novo');
    const end = await typeSession(page, `${pass('0')}\n${pass('3')}\n`, { type: (text) => page.type(text) });
    assert.equal(end.output, `${menu}\nErro! Escolha opcao 1, 2 ou 3${menu}\nO programa acria uma pasta com o nome lorvex42`);
    assert.equal(end.errors, '');
    assert.equal(end.status, 0);
    assert.match(await folders(), /lorvex42/);
  }
  await screenshot(page, 'page', { fullPage: true });
});

// The site from a local server whose files the browser may keep for an hour: a
// file changed on the server is seen at the next visit all the same, and once
// visited the site opens and runs with the network off and the server gone.
test('served over http, the site is fresh online and works offline after one visit', { ...inChromium, timeout: 120000 }, async (t) => {
  let changed = false;
  const { address, closeServer } = await serve(t, (file) => {
    const body = readFileSync(`${SITE}${file}`);
    return changed && file === '/index.html' ? String(body).replace('<title>valores</title>', '<title>valores novo</title>') : body;
  });
  const url = `${address}/index.html?programa=evenodd`;
  const page = await open(t);
  await page.goto(url);
  await settled(page);
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  await until(page, () => navigator.serviceWorker.controller !== null, null, 'the service worker took the page');
  const manifest = await page.evaluate(() => fetch(document.querySelector('link[rel=manifest]').href).then((r) => r.json()));
  assert.equal(manifest.display, 'standalone');
  const stores = await page.evaluate(() => caches.keys());
  assert.equal(stores.length, 1);
  assert.match(stores[0], /^valores-\d+\.\d+\.\d+/, 'the store carries the version');

  await page.goto(url);
  await settled(page);
  changed = true;
  await page.goto(url);
  assert.equal(await page.evaluate(() => document.title), 'valores novo', 'the changed page, not the kept copy');
  await settled(page);

  await closeServer();
  await page.context.setOffline(true);
  await page.goto(url);
  assert.equal(await page.evaluate(() => document.title), 'valores novo', 'the newest copy kept');
  const end = await typeSession(page, '10 20 30 40\n', { type: (text) => page.type(text) });
  assert.equal(end.output, session('evenodd_pairs').output);
  assert.equal(end.status, 0);
});

// The store keeps the good copy of each file: the version's own files stay when
// it takes over, and an answer that is an error never takes a good copy's place.
test('served over http, a missing file offline is the good copy kept, not the error', { ...inChromium, timeout: 120000 }, async (t) => {
  let missing = false;
  const { address, closeServer } = await serve(t, (file) => {
    if (missing && file === '/manifest.webmanifest') throw new Error('missing');
    return readFileSync(`${SITE}${file}`);
  });
  const url = `${address}/index.html?programa=evenodd`;
  const page = await open(t);
  await page.goto(url);
  await settled(page);
  await until(page, () => navigator.serviceWorker.controller !== null, null, 'the service worker took the page');
  const kept = await page.evaluate(() => caches.match(new URL('index.html', location.href).href).then((r) => r !== undefined));
  assert.ok(kept, 'the files stored at install are there once the version took over');
  missing = true;
  const manifest = () => page.evaluate(() => fetch('manifest.webmanifest').then((r) => r.status));
  assert.equal(await manifest(), 404);
  // The browser reports the missing file itself: that error is this test's doing.
  page.errors.splice(0, page.errors.length, ...page.errors.filter((e) => !/404/.test(e)));
  await closeServer();
  await page.context.setOffline(true);
  assert.equal(await manifest(), 200, 'offline, the good copy');
});

// A run that ends while it is busy writes nothing more: not after Ctrl-C, and not
// over the next program's screen when another is chosen. Its output is looked at
// again after long enough for a busy run to have gone on.
test('a run ended while busy, by Ctrl-C or by another program, writes nothing more', inChromium, async (t) => {
  const page = await open(t);
  const screenText = () => page.evaluate(() => document.getElementById('saida').textContent);
  const later = () => new Promise((resolve) => setTimeout(resolve, 500));
  await t.test('Ctrl-C', async () => {
    await started(page, 'stockval');
    await page.paste(longPaste(100000));
    await page.press('Control+C');
    const end = await ended(page);
    assert.equal(end.status, 130);
    const shown = await screenText();
    await later();
    assert.equal((await hook(page)).output, end.output);
    assert.equal(await screenText(), shown);
  });
  await t.test('another program chosen', async () => {
    await started(page, 'stockval');
    await page.paste(longPaste(100000));
    await page.click('#programas a[href="?programa=evenodd"]');
    await settled(page);
    await later();
    assert.equal(await screenText(), prompts(1, 1));
    const end = await typeSession(page, '4 3 2 1\n', { type: (text) => page.type(text) });
    assert.equal(end.output, vector('(0, 4) (2, 2)', '(1, 3) (3, 1)'));
    assert.equal(end.status, 0);
  });
});

// A paste's lone carriage return ends a line, as a console's Enter does.
test('a lone carriage return in a paste is a line end', async (t) => {
  const page = await open(t);
  await started(page, 'evenodd');
  await page.paste('10 20\r30');
  const waiting = await settled(page);
  assert.equal(waiting.output, prompts(1, 3));
  assert.equal(await page.evaluate(() => document.getElementById('resposta').value), '30');
});

test('from a file, the page asks for no manifest', async (t) => {
  const page = await open(t);
  await started(page, 'evenodd');
  assert.equal(await page.evaluate(() => document.querySelectorAll('link[rel=manifest]').length), 0);
});
