// A console in line mode for one run of a program, the JavaScript half of the web
// platform: the page hands it whole lines (or, at Ctrl-D, the line as it is), which
// are echoed and queued as bytes until the program reads them, as a terminal's line
// discipline does. What the program writes goes to the screen and is kept, byte for
// byte, for the page's hook.
'use strict';

class Console {
  #screen;
  #queue = [];          // bytes handed over, from #head on not read yet
  #head = 0;
  #ended = false;       // Ctrl-D on an empty line: the end of the input, for good
  #reader = null;       // the program's read that waits for bytes, if it waits
  #lastYield = 0;
  #closed = false;      // the run is over: nothing more is read or shown
  #output = [];
  #errors = [];
  #encoder = new TextEncoder();

  constructor(screen, { openTab, makeFolder }) {
    this.#screen = screen;
    this.open = openTab;
    this.mkdir = makeFolder;
  }

  // What the program wrote so far to standard output and to standard error, one
  // character a byte.
  output() { return this.#output.join(''); }
  errors() { return this.#errors.join(''); }

  // Whether the program waits for input that is not there.
  waiting() { return this.#reader !== null; }

  // A line from the field, with its line end or, at Ctrl-D, without: echoed where
  // the program's text stands now, and queued whether the program reads or not.
  hand(text) {
    if (this.#closed || text === '') return;
    this.#screen.show(text, 'eco');
    this.#queue.push(this.#encoder.encode(text));
    this.#wake();
  }

  // Ctrl-D on an empty line: every later read finds the end of the input.
  end() {
    if (this.#closed) return;
    this.#ended = true;
    this.#wake();
  }

  // Ends the run for good, whatever the program does after.
  close() {
    this.#closed = true;
    this.#reader = null;
  }

  // The program's read: up to `size` bytes, at least one unless the input has ended.
  async read(size) {
    if (this.#closed) await new Promise(() => {});
    if (!this.ready()) {
      this.#screen.speak();
      await new Promise((resolve) => { this.#reader = resolve; });
      this.#lastYield = performance.now();
    } else if (performance.now() - this.#lastYield > 20) {
      // A long paste is read without waiting: the page gets its turn every 20 ms.
      await new Promise((resolve) => setTimeout(resolve, 0));
      this.#lastYield = performance.now();
    }
    if (this.#closed) await new Promise(() => {});
    const taken = [];
    let length = 0;
    while (this.#head < this.#queue.length && length < size) {
      const bytes = this.#queue[this.#head];
      const part = bytes.subarray(0, size - length);
      taken.push(part);
      length += part.length;
      if (part.length < bytes.length) this.#queue[this.#head] = bytes.subarray(part.length);
      else if (++this.#head === this.#queue.length) this.#queue.length = this.#head = 0;
    }
    const result = new Uint8Array(length);
    let at = 0;
    for (const part of taken) {
      result.set(part, at);
      at += part.length;
    }
    return result;
  }

  // Whether a read would return at once.
  ready() { return this.#head < this.#queue.length || this.#ended; }

  write(stream, bytes) {
    if (this.#closed) return;
    let text = '';
    for (let at = 0; at < bytes.length; at += 8192) {
      text += String.fromCharCode.apply(null, bytes.subarray(at, at + 8192));
    }
    (stream === 2 ? this.#errors : this.#output).push(text);
    this.#screen.show(text, stream === 2 ? 'erro' : 'saida');
  }

  #wake() {
    const reader = this.#reader;
    this.#reader = null;
    if (reader) reader();
  }
}
