// The web page in a real browser, typed at with real key events: the native tests'
// sessions give the same bytes and statuses, every prompt is on screen when the
// program waits, and the line editing, the ends of the input, Ctrl-C, running
// again and the launcher's tabs and folder work as on a console. Any error in the
// page's console and any uncaught exception fails the test that caused it.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import { createRequire } from 'node:module';
import { after, before, test } from 'node:test';
import { pathToFileURL } from 'node:url';

const { SITE, NPM_DIR, CHROMIUM, SESSION_TABLE, SCREENSHOTS } = process.env;
const { chromium } = createRequire(`${NPM_DIR}/`)('playwright-core');
const pageUrl = (program) => `${pathToFileURL(`${SITE}/index.html`).href}?programa=${program}`;
const sessions = JSON.parse(execFileSync(process.execPath, [SESSION_TABLE], { encoding: 'latin1' }));

const prompts = (from, to) => {
  let text = '';
  for (let k = from; k <= to; ++k) text += `\nInsira o ${k} do valor a guardar: `;
  return text;
};
const menu = `${prompts(1, 10)}\nOpcoes: 1 - abrir www.duckduckgo.com, 2 - abrir www.un.org, 3 - criar a pasta lorvex42\nEscolha a opcao: `;
const pass = (op) => `1 2 3 4 5 6 7 8 9 10 ${op}`;
const vector = (even, odd) =>
  `${prompts(1, 4)}\nVector: (posicao par, conteudo): ${even}\nVector: (posicao impar, conteudo): ${odd}`;

let browser;
let context;
before(async () => {
  mkdirSync(SCREENSHOTS, { recursive: true });
  browser = await chromium.launch({
    executablePath: CHROMIUM,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
    // The browser's own popup blocker stays on, as it is for the page's users.
    ignoreDefaultArgs: ['--disable-popup-blocking'],
  });
  context = await browser.newContext({ viewport: { width: 1100, height: 900 } });
  // The sites' tabs open on a stand-in page: the machine may have no network.
  await context.route(/^https:\/\/www\.(duckduckgo\.com|un\.org)\//,
    (route) => route.fulfill({ contentType: 'text/html', body: '<title>site</title>' }));
});
after(() => browser?.close());

// A page with the program started, which fails the test on any error it reports.
async function open(t, program) {
  const page = await context.newPage();
  const problems = [];
  page.on('console', (message) => { if (message.type() === 'error') problems.push(message.text()); });
  page.on('pageerror', (error) => problems.push(error.message));
  t.after(async () => {
    await page.close();
    assert.deepEqual(problems, [], 'errors in the page');
  });
  await page.goto(pageUrl(program));
  return page;
}

const hook = (page) => page.evaluate(() => ({
  output: valores.output(), errors: valores.errors(), status: valores.status(), waiting: valores.waiting(),
}));

// Until the program waits for input or has ended: its hook then.
async function settled(page) {
  await page.waitForFunction(() => valores.waiting() || valores.status() !== null);
  return hook(page);
}

// The screen's last line that holds anything, as the terminal shows it.
const lastLine = (page) => page.evaluate(() => {
  const rows = [...document.querySelectorAll('.xterm-rows > div')].map((row) => row.textContent.trimEnd());
  return rows.filter((row) => row !== '').at(-1) ?? '';
});

// The last thing the program printed must be on the screen: while it waits, at once;
// after it ended, once the terminal has drawn it.
async function shownLast(page, output, message) {
  const last = output.slice(output.lastIndexOf('\n') + 1).trimEnd();
  await page.waitForFunction((want) => {
    const rows = [...document.querySelectorAll('.xterm-rows > div')].map((row) => row.textContent.trimEnd());
    return (rows.filter((row) => row !== '').at(-1) ?? '') === want;
  }, last, { timeout: 5000 }).catch(() => {});
  assert.equal(await lastLine(page), last, message);
}
const promptShown = (page, output) => shownLast(page, output, 'the prompt is on screen while the program waits');

// A picture of the page's terminal once it shows the whole run.
async function screenshot(page, output, name, options = {}) {
  await shownLast(page, output, 'the end of the run is on screen');
  await (options.page ? page : page.locator('main')).screenshot({ path: `${SCREENSHOTS}/${name}.png` });
}

// Types the characters of a line: a control character as its Ctrl key, as a person
// would, and NUL as Ctrl-Space.
async function typeText(page, text) {
  for (const run of text.match(/[\x20-\x7e]+|[^\x20-\x7e]/g) ?? []) {
    const code = run.charCodeAt(0);
    if (run === '\t') await page.keyboard.press('Tab');
    else if (run === '\0') await page.keyboard.press('Control+Space');
    else if (code < 0x20) await page.keyboard.press(`Control+${String.fromCharCode(code + 64)}`);
    else await page.keyboard.type(run);
  }
}

// Types a session's input a line at a time, each once the program waits for it,
// and checks the prompt on screen each time. A last line without a line end is
// handed over with Ctrl-D, and Ctrl-D on an empty line then ends the input. A
// terminal's Enter gives a line end, so a carriage return is typed as Enter too.
async function typeSession(page, input) {
  let rest = input;
  for (;;) {
    const now = await settled(page);
    if (now.status !== null) return now;
    assert.match(now.output, /: $/, 'the prompt is out before the program waits');
    await promptShown(page, now.output);
    const end = rest.search(/[\r\n]/);
    if (rest === '') {
      await page.keyboard.press('Control+D');
    } else if (end < 0) {
      await typeText(page, rest);
      await page.keyboard.press('Control+D');
      rest = '';
    } else {
      await typeText(page, rest.slice(0, end));
      await page.keyboard.press('Enter');
      rest = rest.slice(end + 1);
    }
  }
}

// Text put in the terminal as a paste from the clipboard puts it, after `delay` ms.
const paste = (page, text, delay = 0) => page.evaluate(([pasted, wait]) => new Promise((resolve) => {
  setTimeout(() => {
    const data = new DataTransfer();
    data.setData('text/plain', pasted);
    document.querySelector('.xterm-helper-textarea')
      .dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
    resolve();
  }, wait);
}), [text, delay]);

test('the native sessions give the same bytes and statuses through the page', async (t) => {
  const shot = new Set();
  for (const s of sessions) {
    await t.test(s.name, async (st) => {
      const page = await open(st, s.program);
      const end = await typeSession(page, s.input);
      assert.equal(end.output, s.output);
      assert.equal(end.status, s.status);
      assert.equal(end.errors, '');
      if (!shot.has(s.program)) {
        shot.add(s.program);
        await screenshot(page, end.output, s.program);
      }
    });
  }
});

test('Backspace and Ctrl-U edit the line before Enter hands it over', async (t) => {
  const page = await open(t, 'evenodd');
  await settled(page);
  await page.keyboard.press('Backspace');  // nothing to erase yet
  await page.keyboard.type('1x');
  await page.keyboard.press('Backspace');
  await page.keyboard.type(' 9 9');
  await page.keyboard.press('Control+U');
  await page.keyboard.type('1 2 3 44');
  await page.keyboard.press('Backspace');
  await page.keyboard.press('Enter');
  const end = await settled(page);
  assert.equal(end.output, vector('(0, 1) (2, 3)', '(1, 2) (3, 4)'));
  assert.equal(end.status, 0);
});

test('pasted text is taken as if typed, several lines and numbers at once', async (t) => {
  const page = await open(t, 'stockval');
  await settled(page);
  await paste(page, '1 1\n-1 1\n1 1\n1 1\n1 1\n1 3\n');
  const end = await settled(page);
  const product = (k) => `\nInsira a quantidade e preco para o ${k} produto: `;
  assert.equal(end.output, `${product(1)}${product(2)}ERRO! Por favor meta valores positivos${product(3)}` +
    `${product(1)}${product(2)}${product(3)}\nValor em stock: 9.0 euros.`);
  assert.equal(end.status, 0);
});

test('Ctrl-D hands over a line without its line end, and on an empty line ends the input', async (t) => {
  // Had the line come with a line end, stockval would ask for one more pass.
  await t.test('after some characters, then on the empty line', async (st) => {
    const page = await open(st, 'stockval');
    await settled(page);
    await page.keyboard.type('1 1 -1 1 1 1');
    await page.keyboard.press('Control+D');
    const waiting = await settled(page);
    assert.equal(waiting.status, null);
    await page.keyboard.press('Control+D');
    const end = await settled(page);
    assert.equal(end.output, sessions.find((s) => s.name === 'stockval_ends_at_the_end_of_input').output);
    assert.equal(end.status, 1);
  });
  await t.test('on an empty line, for good', async (st) => {
    const page = await open(st, 'launcher');
    await settled(page);
    await page.keyboard.type('1 2 3');
    await page.keyboard.press('Enter');
    await settled(page);
    await page.keyboard.press('Control+D');
    const end = await settled(page);
    assert.equal(end.output, `${menu}\nErro! Escolha opcao 1, 2 ou 3`);
    assert.equal(end.status, 1);
  });
});

test('Ctrl-C ends the program, the page says so, and it runs again', async (t) => {
  const page = await open(t, 'evenodd');
  await settled(page);
  await page.keyboard.type('1');
  await page.keyboard.press('Enter');
  await settled(page);
  await page.keyboard.type('2');
  await page.keyboard.press('Control+C');
  const end = await settled(page);
  assert.equal(end.output, prompts(1, 2));
  assert.equal(end.status, 130);
  assert.match(await page.locator('#estado').textContent(), /interrompido/);
  await page.keyboard.type('3 4 5\n');  // nothing reaches an ended program
  assert.equal((await hook(page)).output, prompts(1, 2));

  await page.getByRole('button', { name: 'Correr de novo' }).click();
  const again = await settled(page);
  assert.deepEqual(again, { output: prompts(1, 1), errors: '', status: null, waiting: true });
  await typeSession(page, '4 3 2 1\n');
  const second = await hook(page);
  assert.equal(second.output, vector('(0, 4) (2, 2)', '(1, 3) (3, 1)'));
  assert.equal(second.status, 0);
  assert.match(await page.locator('#estado').textContent(), /terminou com o estado 0/);

  await page.getByRole('link', { name: 'overten' }).click();
  await typeSession(page, '5 12 10 40 12\n');
  assert.equal((await hook(page)).output, `${prompts(1, 5)}\nNumeros acima de 10: 12\nNumeros acima de 10: 40\nNumeros acima de 10: 12`);
  assert.match(page.url(), /\?programa=overten$/);
});

test('the launcher opens each site in a new tab with no way back to the page', async (t) => {
  for (const [op, host] of [['1', 'www.duckduckgo.com'], ['2', 'www.un.org']]) {
    await t.test(host, async (st) => {
      const page = await open(st, 'launcher');
      const tab = context.waitForEvent('page');
      const end = await typeSession(page, `${pass(op)}\n`);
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

test('a tab that the browser blocks is said on standard error and changes nothing else', async (t) => {
  const page = await open(t, 'launcher');
  await settled(page);
  const tabs = context.pages().length;
  // A paste from a script, once the last user action has expired: the browser then
  // blocks the tab, as it blocks every tab that no person asked for.
  await paste(page, `${pass('1')}\n`, 6000);
  const end = await settled(page);
  assert.equal(end.output, `${menu}\nO programa abre 1 seguidas o site www.duckduckgo.com`);
  assert.equal(end.errors, 'launcher: nao foi possivel abrir o navegador: Permission denied\n');
  assert.equal(end.status, 0);
  assert.equal(context.pages().length, tabs);
});

test('the folder is made in the page, and is there already the second time', async (t) => {
  const page = await open(t, 'launcher');
  const none = await page.locator('#pastas').textContent();
  assert.doesNotMatch(none, /lorvex42/);
  let end;
  for (let time = 0; time < 2; ++time) {
    if (time > 0) await page.getByRole('button', { name: 'Correr de novo' }).click();
    end = await typeSession(page, `${pass('0')}\n${pass('3')}\n`);
    assert.equal(end.output, `${menu}\nErro! Escolha opcao 1, 2 ou 3${menu}\nO programa acria uma pasta com o nome lorvex42`);
    assert.equal(end.errors, '');
    assert.equal(end.status, 0);
    assert.match(await page.locator('#pastas').textContent(), /lorvex42/);
  }
  await screenshot(page, end.output, 'launcher');
  await screenshot(page, end.output, 'page', { page: true });
});
