// The web page's figures, in headless Chromium: the site's size gzipped, the time
// from opening a program's page to its first prompt on screen, and a long paste
// into stockval against the native program on the same input, with the longest
// time the page went without drawing a frame meanwhile.
//
//   node web/bench.mjs build-web build [runs]
import { execFileSync, spawnSync } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';

const [webBuild = 'build-web', nativeBuild = 'build', runsArg = '10'] = process.argv.slice(2);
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

// From the start of the navigation to the first frame that shows the first prompt.
const starts = [];
for (let k = 0; k < runs; ++k) {
  const page = await browser.newPage();
  await page.goto(url('evenodd'), { waitUntil: 'commit' });
  const handle = await page.waitForFunction(() => {
    const rows = document.querySelectorAll('.xterm-rows > div');
    return [...rows].some((row) => row.textContent.includes('Insira o 1 do valor a guardar:')) && performance.now();
  }, null, { polling: 'raf' });
  starts.push(await handle.jsonValue());
  await page.close();
}
console.log(`start: index.html?programa=evenodd to its first prompt on screen: ${range(starts)} ms, median of ${runs}`);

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
    document.querySelector('.xterm-helper-textarea')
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
