// The check view in a real browser, in the engine that ENGINE names: Python
// learners checked in the page get the verdicts that the native valores-compara
// (COMPARA) gives the same files with the same seed, each row its own fault; a
// second check works offline; from a file, or without its Python, the view says
// why it cannot run.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { after, before, test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { launch } from './engines.mjs';
import { serve } from './serve.mjs';

const { ENGINE, BROWSER, SITE, NPM_DIR, COMPARA, LEARNERS } = process.env;
const seed = '7';

let browser;
before(async () => {
  assert.ok(existsSync(COMPARA), `no native tool at ${COMPARA}: the default preset builds it`);
  browser = await launch(ENGINE, BROWSER, NPM_DIR);
});
after(() => browser?.close());

async function open(t) {
  const page = await browser.newPage();
  t.after(async () => {
    await page.close();
    assert.deepEqual(page.errors, [], 'errors in the page');
  });
  return page;
}

const state = (page) => page.evaluate(() => document.getElementById('v-estado').textContent);

// The check button can be pressed: the view's script is there, and no check runs.
const ready = (page) => page.evaluate(() => new Promise((resolve) => {
  const look = () => (document.getElementById('v-verificar').disabled ? setTimeout(look, 50) : resolve());
  look();
}));

// As a person checks a file: the view, the program by its first letter on the
// list, the file, the seed typed, and Enter.
async function check(page, program, file) {
  await ready(page);
  await page.evaluate(() => document.getElementById('v-programa').focus());
  await page.type(program[0]);
  await page.upload('#v-ficheiro', file);
  await page.click('#v-semente');
  await page.press('Control+A');
  await page.type(seed);
  await page.press('Enter');
  await ready(page);
  return page.evaluate(() => ({
    program: document.getElementById('v-programa').value,
    report: document.getElementById('relatorio').textContent,
    said: document.getElementById('v-estado').textContent,
  }));
}

// What a report judges: the lines after its header up to the first blank one,
// the first wrong case's heading, and the count of right cases.
function verdicts(report) {
  const lines = report.trimEnd().split('\n');
  const header = (line) => line.startsWith('no navegador:') || line.startsWith('o python mostra');
  const summary = [];
  for (const line of lines.slice(2)) {
    if (line === '') break;
    if (!header(line)) summary.push(line);
  }
  return [...summary, ...lines.filter((line) => line.startsWith('Primeiro caso errado')), lines.at(-1)];
}

const native = (program, file) => {
  try {
    return execFileSync(COMPARA, ['--semente', seed, program, file], { encoding: 'utf8', timeout: 120000 });
  } catch (error) {
    return error.stdout;
  }
};

// Each learner, and what its report must say: the rule it breaks, or all right.
const learners = [
  ['evenodd', 'evenodd_right.py', /^52 de 52 casos certos$/m],
  ['evenodd', 'evenodd_right_readline.py', /^52 de 52 casos certos$/m],
  ['evenodd', 'evenodd_right_chars.py', /^52 de 52 casos certos$/m],
  ['evenodd', 'evenodd_prompt_after.py', /esperou pela entrada sem mostrar o pedido/],
  ['evenodd', 'evenodd_reads_all_first.py', /esperou pela entrada sem mostrar o pedido/],
  ['evenodd', 'evenodd_input_after_end.py', /esperou por mais entrada depois do fim da/],
  ['evenodd', 'evenodd_wrong_value.py', /a saída difere do esperado/],
  ['evenodd', 'evenodd_crash.py', /Traceback \(most recent call last\)/],
  ['evenodd', 'evenodd_aborts.py', /terminou com o sinal\s+SIGABRT/],
  ['launcher', 'launcher_wrong_site.py', /o programa abriu outro endereço/],
  ['launcher', 'launcher_no_folder.py', /a pasta lorvex42 não ficou feita/],
];

const site = (t) => serve(t, (file) => readFileSync(`${SITE}${file}`));

test('each learner gets the native tool\'s verdicts', { timeout: 600000 }, async (t) => {
  const { address } = await site(t);
  const page = await open(t);
  await page.goto(`${address}/index.html?verificar`);
  for (const [program, name, says] of learners) {
    await t.test(name, async () => {
      const file = `${LEARNERS}/${name}`;
      const got = await check(page, program, file);
      assert.equal(got.program, program);
      assert.match(got.report, says);
      assert.deepEqual(verdicts(got.report), verdicts(native(program, file)));
      assert.match(got.said, /^(Certo|Errado): \d+ de \d+ casos certos\.$/);
    });
  }
});

test('a second check works with the network gone', { timeout: 300000 }, async (t) => {
  const { address, closeServer } = await site(t);
  const page = await open(t);
  await page.goto(`${address}/index.html?verificar`);
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  await page.evaluate(() => new Promise((resolve) => {
    const look = () => (navigator.serviceWorker.controller ? resolve() : setTimeout(look, 50));
    look();
  }));
  const right = `${LEARNERS}/evenodd_right.py`;
  assert.match((await check(page, 'evenodd', right)).said, /^Certo: 52 de 52/);
  await closeServer();
  await page.goto(`${address}/index.html?verificar`);
  assert.match((await check(page, 'evenodd', right)).said, /^Certo: 52 de 52/);
});

test('from a file, the view says to open the page over http', { timeout: 120000 }, async (t) => {
  const page = await open(t);
  await page.goto(`${pathToFileURL(`${SITE}/index.html`).href}?verificar`);
  const got = await check(page, 'evenodd', `${LEARNERS}/evenodd_right.py`);
  if (got.said.startsWith('Certo')) return;  // this browser lets a file's page run its worker
  assert.match(await state(page), /Abra-a por http/);
});

// At a phone's width, with the keyboard alone: Tab to the list, the program's
// letter, Tab past the file to the field, the program typed, Tab to the seed and
// Enter. The view fits the width, the accessibility checker finds nothing, and
// the result is in the status line, which a screen reader says when it changes.
test('at 360 px, with the keyboard alone, the report is said', { timeout: 300000,
  skip: ENGINE === 'chromium' ? false : 'the phone\'s width and the accessibility checks run in Chromium' }, async (t) => {
  const { address } = await site(t);
  const page = await browser.newPage({ viewport: { width: 360, height: 740 }, isMobile: true, hasTouch: true });
  t.after(() => page.close());
  await page.goto(`${address}/index.html?verificar`);
  await ready(page);
  const focused = () => page.evaluate(() => document.activeElement?.id ?? '');
  for (let k = 0; k < 20 && await focused() !== 'v-programa'; ++k) await page.press('Tab');
  assert.equal(await focused(), 'v-programa');
  await page.type('e');
  for (let k = 0; k < 5 && await focused() !== 'v-fonte'; ++k) await page.press('Tab');
  assert.equal(await focused(), 'v-fonte');
  await page.type(readFileSync(`${LEARNERS}/evenodd_right_readline.py`, 'utf8'));
  await page.press('Tab');
  assert.equal(await focused(), 'v-semente');
  await page.type('sete');
  await page.press('Enter');
  await ready(page);
  assert.equal(await state(page), 'A semente é um número inteiro, como 7, ou fica vazia.');
  await page.press('Control+A');
  await page.type(seed);
  await page.press('Enter');
  await ready(page);
  assert.match(await state(page), /^Certo: 52 de 52 casos certos\.$/);
  assert.equal(await page.evaluate(() => document.getElementById('v-estado').getAttribute('role')), 'status');
  const width = await page.evaluate(() => [document.documentElement.scrollWidth, document.documentElement.clientWidth]);
  assert.ok(width[0] <= width[1], `the view is ${width[0]} px wide in a ${width[1]} px screen`);
  await page.raw.addScriptTag({ content: readFileSync(`${NPM_DIR}/node_modules/axe-core/axe.min.js`, 'utf8') });
  const found = await page.evaluate(() => axe.run(document, { preload: false })
    .then((r) => r.violations.map((v) => `${v.id}: ${v.help}`)));
  assert.deepEqual(found, []);
  assert.deepEqual(page.errors, []);
});

// A learner that never ends: each of its runs is ended with its worker at the
// page's limit, and after three such cases the rest are not run, as natively.
test('a learner that never ends is stopped at each case\'s limit', { timeout: 300000,
  skip: ENGINE === 'chromium' ? false : 'the limits are the page\'s own, the same in every engine' }, async (t) => {
  const { address } = await site(t);
  const page = await open(t);
  await page.goto(`${address}/index.html?verificar`);
  const got = await check(page, 'evenodd', `${LEARNERS}/evenodd_loops.py`);
  assert.match(got.report, /^ERRADO em 3 casos \(1–3\): ficou parado mais de 5 s$/m);
  assert.match(got.report, /^os casos 4 a 52 não foram corridos: 3 casos já não terminaram no tempo dado$/m);
  assert.match(got.said, /^Errado: 0 de 52 casos certos\.$/);
});

// Without the Python's files (a site copied in part), the check ends with the
// reason, and the button can be pressed again.
test('a check that cannot load its Python says so', { timeout: 120000,
  skip: ENGINE === 'chromium' ? false : 'the view\'s own failure, the same in every engine' }, async (t) => {
  const { address } = await serve(t, (file) => {
    if (file.startsWith('/pyodide/python_stdlib')) throw new Error('missing');
    return readFileSync(`${SITE}${file}`);
  });
  // The browser's own line on the missing file is the point here, not a fault.
  const page = await browser.newPage();
  t.after(() => page.close());
  await page.goto(`${address}/index.html?verificar`);
  const got = await check(page, 'evenodd', `${LEARNERS}/evenodd_right.py`);
  assert.match(got.said, /^A verificação não correu: .+\.$/);
});
