// One small interface over the three engines' drivers, so that one test types the
// same keys into Chromium (Playwright), Firefox (Puppeteer over WebDriver BiDi) and
// WebKit (its own WebDriver server, spoken to over HTTP). Keys are real key events
// in each; a page's errors are gathered where the driver reports them.
//
// A paste is a paste event with the text, as the browser fires it, except in
// Firefox, which drops the data of a paste event made by a script: there the text
// goes through the real clipboard, copied from a scratch text box and pasted into
// the field with Ctrl+C and Ctrl+V. No key and no clipboard of Firefox carries a
// NUL byte, so `carriesNul` says whether a paste can. Its driver hands over a key
// only once the page is idle: `keysWhileBusy` says whether a key can come while the
// program runs.
import { spawn } from 'node:child_process';
import { createServer } from 'node:net';
import { createRequire } from 'node:module';

// Fires a paste event with the text at the page's field, as the browser does for a paste.
const pasteEvent = (page, text) => page.evaluate((pasted) => {
  const data = new DataTransfer();
  data.setData('text/plain', pasted);
  document.getElementById('resposta')
    .dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
}, text);

// What the page reports as errors, for drivers that tell page errors and console
// messages alike (Playwright and Puppeteer).
function pageErrors(page) {
  const errors = [];
  page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
  page.on('pageerror', (error) => errors.push(error.message));
  return errors;
}

const chromiumArgs = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync'];

// A key as the tests name it: 'Enter', 'Backspace', 'Tab', or a combination such
// as 'Control+D' and 'Shift+Tab'.
const splitKey = (key) => {
  const parts = key.split('+');
  return { modifiers: parts.slice(0, -1), key: parts.at(-1) };
};

export async function launch(engine, executable, npmDir) {
  const require = createRequire(`${npmDir}/`);
  if (engine === 'chromium') return chromium(require('playwright-core'), executable);
  if (engine === 'firefox') return firefox(require('puppeteer-core'), executable);
  if (engine === 'webkit') return webkit(executable);
  throw new Error(`no such engine: ${engine}`);
}

async function chromium(playwright, executable) {
  const browser = await playwright.chromium.launch({
    executablePath: executable,
    args: chromiumArgs,
    // The browser's own popup blocker stays on, as it is for the page's users.
    ignoreDefaultArgs: ['--disable-popup-blocking'],
  });
  return {
    async newPage(options = {}) {
      const context = await browser.newContext({ viewport: { width: 1100, height: 900 }, ...options });
      const page = await context.newPage();
      const errors = pageErrors(page);
      const self = {
        raw: page,
        context,
        errors,
        carriesNul: true,
        keysWhileBusy: true,
        goto: (url) => page.goto(url),
        evaluate: (fn, arg) => page.evaluate(fn, arg),
        type: (text) => page.keyboard.type(text),
        press: (key) => page.keyboard.press(key),
        click: (selector) => page.click(selector),
        upload: (selector, file) => page.setInputFiles(selector, file),
        paste: (text) => pasteEvent(self, text),
        close: () => context.close(),
      };
      return self;
    },
    close: () => browser.close(),
  };
}

async function firefox(puppeteer, executable) {
  const browser = await puppeteer.launch({ browser: 'firefox', executablePath: executable, headless: true });
  return {
    async newPage() {
      const page = await browser.newPage();
      await page.setViewport({ width: 1100, height: 900 });
      const errors = pageErrors(page);
      const self = {
        raw: page,
        errors,
        carriesNul: false,
        keysWhileBusy: false,
        goto: (url) => page.goto(url),
        evaluate: (fn, arg) => page.evaluate(fn, arg),
        type: (text) => page.keyboard.type(text),
        async press(name) {
          const { modifiers, key } = splitKey(name);
          const named = key.length === 1 ? `Key${key.toUpperCase()}` : key;
          for (const modifier of modifiers) await page.keyboard.down(modifier);
          await page.keyboard.press(named);
          for (const modifier of modifiers.reverse()) await page.keyboard.up(modifier);
        },
        click: (selector) => page.click(selector),
        upload: async (selector, file) => (await page.$(selector)).uploadFile(file),
        async paste(text) {
          const field = await page.evaluate((copied) => {
            const before = document.activeElement;
            const box = document.createElement('textarea');
            box.id = 'copia';
            box.value = copied;
            document.body.append(box);
            box.select();
            return before.id;
          }, text);
          await self.press('Control+C');
          await page.evaluate((id) => {
            document.getElementById('copia').remove();
            document.getElementById(id).focus();
          }, field);
          await self.press('Control+V');
        },
        close: () => page.close(),
      };
      return self;
    },
    close: () => browser.close(),
  };
}

// WebDriver's key values for the keys that are not characters.
const webdriverKeys = {
  Enter: '\uE007', Backspace: '\uE003', Tab: '\uE004', Shift: '\uE008', Control: '\uE009', Escape: '\uE00C', End: '\uE010', Home: '\uE011',
};

const freePort = () => new Promise((resolve, reject) => {
  const server = createServer();
  server.on('error', reject);
  server.listen(0, '127.0.0.1', () => {
    const { port } = server.address();
    server.close(() => resolve(port));
  });
});

async function webkit(executable) {
  const port = await freePort();
  const driver = spawn(executable, [`--port=${port}`], { stdio: 'ignore' });
  const base = `http://127.0.0.1:${port}`;
  const call = async (method, path, body) => {
    const response = await fetch(`${base}${path}`, {
      method,
      headers: { 'content-type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const { value } = await response.json();
    if (value && value.error) throw new Error(`WebDriver ${path}: ${value.error}: ${value.message}`);
    return value;
  };
  for (let tries = 0; ; ++tries) {
    try {
      await call('GET', '/status');
      break;
    } catch (error) {
      if (tries > 100) throw error;
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }
  const sessions = new Set();
  return {
    async newPage() {
      const { sessionId } = await call('POST', '/session', { capabilities: {} });
      sessions.add(sessionId);
      const at = `/session/${sessionId}`;
      await call('POST', `${at}/window/rect`, { width: 1100, height: 900 });
      const keys = (actions) => call('POST', `${at}/actions`, { actions: [{ type: 'key', id: 'keyboard', actions }] });
      const self = {
        errors: [],
        carriesNul: true,
        keysWhileBusy: true,
        goto: (url) => call('POST', `${at}/url`, { url }),
        async evaluate(fn, arg) {
          const script = `const done = arguments[arguments.length - 1];
            Promise.resolve().then(() => (${fn})(arguments[0]))
              .then((value) => done({ value }), (error) => done({ error: String(error) }));`;
          const result = await call('POST', `${at}/execute/async`, { script, args: [arg ?? null] });
          if (result.error) throw new Error(result.error);
          return result.value;
        },
        type: (text) => keys([...text].flatMap((c) => [{ type: 'keyDown', value: c }, { type: 'keyUp', value: c }])),
        press(name) {
          const { modifiers, key } = splitKey(name);
          const value = webdriverKeys[key] ?? key.toLowerCase();
          const held = modifiers.map((m) => webdriverKeys[m]);
          return keys([...held.map((v) => ({ type: 'keyDown', value: v })), { type: 'keyDown', value },
            { type: 'keyUp', value }, ...held.reverse().map((v) => ({ type: 'keyUp', value: v }))]);
        },
        async click(selector) {
          const element = await call('POST', `${at}/element`, { using: 'css selector', value: selector });
          await call('POST', `${at}/element/${Object.values(element)[0]}/click`, {});
        },
        paste: (text) => pasteEvent(self, text),
        async close() {
          sessions.delete(sessionId);
          await call('DELETE', at);
        },
      };
      return self;
    },
    async close() {
      for (const id of sessions) await call('DELETE', `/session/${id}`).catch(() => {});
      driver.kill();
    },
  };
}
