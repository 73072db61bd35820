// A console in line mode over the terminal, for one run of a program: typed
// characters echo and Backspace edits the line, and Enter hands the line, with its
// line end, to the program, as a terminal's line discipline does. What the program
// writes goes to the screen and is kept, byte for byte, for the page's hook.
'use strict';

class Console {
  #terminal;
  #line = [];           // the characters typed since the last hand-over
  #queue = [];          // bytes handed over, from #head on not read yet
  #head = 0;
  #ended = false;       // Ctrl-D on an empty line: the end of the input, for good
  #reader = null;       // the program's read that waits for bytes, if it waits
  #lastYield = 0;
  #closed = false;      // the run is over: nothing more is read or shown
  #output = [];
  #errors = [];
  #encoder = new TextEncoder();

  constructor(terminal, { onInterrupt, openTab, makeFolder }) {
    this.#terminal = terminal;
    this.onInterrupt = onInterrupt;
    this.open = openTab;
    this.mkdir = makeFolder;
  }

  // What the program wrote so far to standard output and to standard error, one
  // character a byte.
  output() { return this.#output.join(''); }
  errors() { return this.#errors.join(''); }

  // Whether the program waits for input that is not there.
  waiting() { return this.#reader !== null; }

  // Keys and pasted text from the terminal. Cursor and function keys, which come as
  // escape sequences, have no place in a line and are dropped.
  type(data) {
    if (this.#closed || data.startsWith('\x1b')) return;
    let echo = '';
    let handed = '';  // what this piece of typing hands over, in one go
    for (const c of data) {
      if (c === '\r' || c === '\n') {
        echo += '\r\n';
        handed += this.#line.join('') + '\n';
        this.#line = [];
      } else if (c === '\x7f' || c === '\b') {
        if (this.#line.length > 0) echo += this.#erase(this.#line.pop());
      } else if (c === '\x15') {  // Ctrl-U: the whole line
        while (this.#line.length > 0) echo += this.#erase(this.#line.pop());
      } else if (c === '\x04') {  // Ctrl-D: the line as it is, or the end
        if (this.#line.length === 0) this.#ended = true;
        handed += this.#line.join('');
        this.#line = [];
      } else if (c === '\x03') {
        this.#show(echo + '^C');
        this.onInterrupt();
        return;
      } else {
        this.#line.push(c);
        echo += Console.#shown(c);
      }
    }
    this.#show(echo);
    if (handed !== '') this.#queue.push(this.#encoder.encode(handed));
    if (handed !== '' || this.#ended) this.#wake();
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
      await new Promise((resolve) => { this.#reader = resolve; });
    } else if (performance.now() - this.#lastYield > 20) {
      // A long paste is read without waiting: the page gets its turn now and then.
      await new Promise((resolve) => setTimeout(resolve, 0));
    }
    if (this.#closed) await new Promise(() => {});
    this.#lastYield = performance.now();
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
    // Standard error in red, so that a complaint stands out from the program's text.
    this.#show(stream === 2 ? `\x1b[31m${text}\x1b[0m` : text);
  }

  // The terminal draws between the pieces it is given: small ones keep the page
  // live while a long paste is echoed and answered.
  #show(text) {
    for (let at = 0; at < text.length; at += 4096) this.#terminal.write(text.slice(at, at + 4096));
  }

  #wake() {
    const reader = this.#reader;
    this.#reader = null;
    if (reader) reader();
  }

  #erase(c) { return '\b \b'.repeat(Console.#shown(c).length); }

  // Control characters echo as ^X, as a terminal shows them.
  static #shown(c) {
    const code = c.codePointAt(0);
    if (c === '\t' || code >= 0x20) return c;
    return '^' + String.fromCharCode(code + 64);
  }
}
