// The web page's figures: the site's size gzipped; the time from opening a
// program's page to its first prompt on the screen against the first frame of a
// blank page of the same text in the same run, in headless Chromium and Firefox;
// and in Chromium a long paste into stockval against the native program on the
// same input, with the longest time the page went without drawing a frame
// meanwhile.
//
//   node web/bench.mjs build-web build [runs]
//
// The clocks are the page's own: a script that the driver puts in before the
// page's own (a mutation observer, which costs nothing until the screen changes)
// notes, once the prompt's text is in the page, the first animation frame after it
// ("frame") and the end of that frame's rendering, a task posted from its frame
// callback ("paint"), in the page's time from the start of its navigation; for the
// blank page the same after its document has loaded. Nothing polls the page while
// it starts.
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';

const [webBuild = 'build-web', nativeBuild = 'build', runsArg = '20'] = process.argv.slice(2);
const runs = Number(runsArg);
const site = resolve(webBuild, 'web/site');
const npm = createRequire(`${resolve(webBuild, 'web/npm')}/`);
const { chromium } = npm('playwright-core');
const puppeteer = npm('puppeteer-core');
const installed = (names) => execFileSync('sh', ['-c', names.map((n) => `command -v ${n}`).join(' || ')],
  { encoding: 'utf8' }).trim();
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const range = (values) => `${median(values).toFixed(1)} (${Math.min(...values).toFixed(1)} to ${Math.max(...values).toFixed(1)})`;

// The console's files, and what the check view loads, only when it opens.
const checkFiles = (file) => file.startsWith('check') || file === 'learner_run.py' || file.startsWith('pyodide/');
const sizes = { console: 0, check: 0 };
for (const file of readdirSync(site, { recursive: true }).sort()) {
  if (!statSync(`${site}/${file}`).isFile()) continue;
  const bytes = readFileSync(`${site}/${file}`);
  const gzipped = gzipSync(bytes, { level: 9 }).length;
  sizes[checkFiles(file) ? 'check' : 'console'] += gzipped;
  console.log(`size: ${file}: ${bytes.length} bytes, ${gzipped} gzipped`);
}
console.log(`size: the console's site: ${sizes.console} bytes gzipped (${(sizes.console / 1000).toFixed(1)} KB); ` +
  `the check view's: ${sizes.check} bytes gzipped (${(sizes.check / 1e6).toFixed(2)} MB)`);

const url = (program) => `${pathToFileURL(`${site}/index.html`).href}?programa=${program}`;
const blank = join(mkdtempSync(join(tmpdir(), 'valores-bench-')), 'blank.html');
writeFileSync(blank, '<!DOCTYPE html><html lang="pt"><meta charset="utf-8"><title>blank</title>' +
  '<body><pre>\nInsira o 1 do valor a guardar: </pre></body></html>');

// Notes window.shown: the frame and the paint after the prompt is in the page, or
// for the blank page after its document has loaded.
const clock = () => {
  const frame = () => requestAnimationFrame((time) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => { window.shown = { frame: time, paint: performance.now() }; };
    channel.port2.postMessage(null);
  });
  document.addEventListener('DOMContentLoaded', () => {
    const text = document.getElementById('saida');
    if (!text) { frame(); return; }
    const shown = () => text.textContent.includes('Insira o 1 do valor a guardar:');
    if (shown()) { frame(); return; }
    const observer = new MutationObserver(() => {
      if (!shown()) return;
      observer.disconnect();
      frame();
    });
    observer.observe(text, { childList: true, subtree: true, characterData: true });
  });
};

// Each engine's driver, opening a fresh page with the clock in it.
const engines = {
  async chromium() {
    const browser = await chromium.launch({
      executablePath: installed(['chromium', 'chromium-browser']),
      args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
        '--disable-component-update', '--disable-sync'],
    });
    return {
      browser,
      async open() {
        const page = await browser.newPage();
        await page.addInitScript(clock);
        return page;
      },
    };
  },
  async firefox() {
    const browser = await puppeteer.launch({ browser: 'firefox', executablePath: installed(['firefox-esr', 'firefox']),
      headless: true });
    return {
      browser,
      async open() {
        const page = await browser.newPage();
        await page.evaluateOnNewDocument(clock);
        return page;
      },
    };
  },
};

async function shown(engine, address) {
  const page = await engine.open();
  await page.goto(address);
  const handle = await page.waitForFunction(() => window.shown, { timeout: 10000 });
  const times = await handle.jsonValue();
  await page.close();
  return times;
}

for (const [name, start] of Object.entries(engines)) {
  const engine = await start();
  const blanks = [];
  const prompts = [];
  for (let k = 0; k < runs; ++k) {
    blanks.push(await shown(engine, pathToFileURL(blank).href));
    prompts.push(await shown(engine, url('evenodd')));
  }
  for (const which of ['frame', 'paint']) {
    const b = blanks.map((t) => t[which]);
    const p = prompts.map((t) => t[which]);
    console.log(`start: ${name}, by the ${which}: a blank page ${range(b)} ms; index.html?programa=evenodd to ` +
      `its first prompt ${range(p)} ms; median of ${runs} each, ratio ${(median(p) / median(b)).toFixed(2)}`);
  }
  await engine.browser.close();
}

const { browser } = await engines.chromium();

// 10,000 passes with a negative second quantity, then one that ends the program.
const passes = 10000;
const input = '1 1\n-1 1\n1 1\n'.repeat(passes) + '1 1\n1 1\n1 1\n';
const nativeTimes = [];
const pageTimes = [];
const frameGaps = [];
for (let k = 0; k < Math.min(runs, 5); ++k) {
  const started = process.hrtime.bigint();
  const native = spawnSync(resolve(nativeBuild, 'bin/stockval'), { input, maxBuffer: 1 << 30 });
  nativeTimes.push(Number(process.hrtime.bigint() - started) / 1e6);

  const page = await browser.newPage();
  await page.goto(url('stockval'));
  await page.waitForFunction(() => valores.waiting());
  const [elapsed, gap, output] = await page.evaluate((text) => new Promise((done) => {
    let last = performance.now();
    let longest = 0;
    const frame = () => {
      const now = performance.now();
      longest = Math.max(longest, now - last);
      last = now;
      if (valores.status() === null) requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
    const data = new DataTransfer();
    data.setData('text/plain', text);
    const from = performance.now();
    document.getElementById('resposta')
      .dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
    const check = () => (valores.status() === null ? setTimeout(check, 1)
      : done([performance.now() - from, longest, valores.output()]));
    check();
  }), input);
  if (output !== native.stdout.toString('latin1')) throw new Error('the page printed other bytes than the native program');
  pageTimes.push(elapsed);
  frameGaps.push(gap);
  await page.close();
}
console.log(`paste: stockval, ${passes} passes (${input.length} bytes in): page ${range(pageTimes)} ms, ` +
  `native ${range(nativeTimes)} ms, page / native ${(median(pageTimes) / median(nativeTimes)).toFixed(1)}; ` +
  `longest time without a frame ${range(frameGaps)} ms`);
await browser.close();

// The check view, served over http: a right evenodd in Python checked three times
// in one page, the first with the network's files, the others with the kept ones:
// the whole check, and of it the worker's loading and its 52 cases.
const { serve } = await import('./test/serve.mjs');
const learner = fileURLToPath(new URL('../tests/learners/evenodd_right.py', import.meta.url));
const server = await serve({ after() {} }, (file) => readFileSync(`${site}${file}`));
for (const [name, start] of Object.entries(engines)) {
  const engine = await start();
  const page = await engine.open();
  await page.goto(`${server.address}/index.html?verificar`);
  for (let k = 0; k < 3; ++k) {
    await page.waitForFunction(() => !document.getElementById('v-verificar').disabled, { timeout: 60000 });
    const input = await page.$('#v-ficheiro');
    await (input.setInputFiles ? input.setInputFiles(learner) : input.uploadFile(learner));
    await page.click('#v-verificar');
    const handle = await page.waitForFunction(() => !document.getElementById('v-verificar').disabled &&
      window.valoresCheck, { timeout: 120000 });
    const { ms, loading, judging, status } = await handle.jsonValue();
    await page.evaluate(() => { window.valoresCheck = undefined; });
    console.log(`check: ${name}, ${k === 0 ? 'first' : 'again'}: ${ms.toFixed(0)} ms (the worker's loading ` +
      `${loading.toFixed(0)} ms, the 52 cases ${judging.toFixed(0)} ms), status ${status}`);
  }
  await engine.browser.close();
}
await server.closeServer();
