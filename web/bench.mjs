// The web page's figures, in headless Chromium: the site's size gzipped, the time
// from opening a program's page to the frame that shows its first prompt against
// a blank page's first frame in the same run, and a long paste into stockval
// against the native program on the same input, with the longest time the page
// went without drawing a frame meanwhile.
//
//   node web/bench.mjs build-web build [runs]
//
// The clock is the page's own: a script that the driver puts in before the page's
// own (a mutation observer, which costs nothing until the screen changes) notes
// the first animation frame after the prompt reaches the screen, in the page's
// time from the start of its navigation. Nothing polls the page while it starts.
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';

const [webBuild = 'build-web', nativeBuild = 'build', runsArg = '20'] = process.argv.slice(2);
const runs = Number(runsArg);
const site = resolve(webBuild, 'web/site');
const { chromium } = createRequire(`${resolve(webBuild, 'web/npm')}/`)('playwright-core');
const chromiumPath = execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], { encoding: 'utf8' }).trim();
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const range = (values) => `${median(values).toFixed(1)} (${Math.min(...values).toFixed(1)} to ${Math.max(...values).toFixed(1)})`;

let total = 0;
for (const file of readdirSync(site).sort()) {
  const bytes = readFileSync(`${site}/${file}`);
  const gzipped = gzipSync(bytes, { level: 9 }).length;
  total += gzipped;
  console.log(`size: ${file}: ${bytes.length} bytes, ${gzipped} gzipped`);
}
console.log(`size: the whole site: ${total} bytes gzipped (${(total / 1000).toFixed(1)} KB)`);

const browser = await chromium.launch({
  executablePath: chromiumPath,
  args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'],
});
const url = (program) => `${pathToFileURL(`${site}/index.html`).href}?programa=${program}`;
const blank = join(mkdtempSync(join(tmpdir(), 'valores-bench-')), 'blank.html');
writeFileSync(blank, '<!DOCTYPE html><html lang="pt"><meta charset="utf-8"><title>blank</title><body></body></html>');

// Notes window.shown: the first frame after the prompt is on the screen, or for the
// blank page the first frame after its document has loaded.
const clock = () => {
  const frame = () => requestAnimationFrame((time) => { window.shown = time; });
  document.addEventListener('DOMContentLoaded', () => {
    const text = document.getElementById('saida');
    if (!text) { frame(); return; }
    const observer = new MutationObserver(() => {
      if (!text.textContent.includes('Insira o 1 do valor a guardar:')) return;
      observer.disconnect();
      frame();
    });
    observer.observe(text, { childList: true, subtree: true, characterData: true });
  });
};

async function firstFrame(address) {
  const page = await browser.newPage();
  await page.addInitScript(clock);
  await page.goto(address);
  const handle = await page.waitForFunction(() => window.shown, null, { timeout: 10000 });
  const time = await handle.jsonValue();
  await page.close();
  return time;
}

const starts = [];
const blanks = [];
for (let k = 0; k < runs; ++k) {
  blanks.push(await firstFrame(pathToFileURL(blank).href));
  starts.push(await firstFrame(url('evenodd')));
}
console.log(`start: a blank page to its first frame: ${range(blanks)} ms; index.html?programa=evenodd to the ` +
  `frame that shows its first prompt: ${range(starts)} ms; median of ${runs} each, ratio ` +
  `${(median(starts) / median(blanks)).toFixed(2)}`);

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
