// A terminal in memory for one run in the check view's worker, as valores-compara's
// pseudo-terminal is: each read that finds nothing typed is a wait, at which the
// output so far is noted and the case's next line is handed over, or at the end
// Ctrl-D; or, on a pipe, the whole input at once. It is the console of a reference
// program in the checker's module (bytes) and of the learner's Python (strings of
// one character a byte), and it encodes the run's outcome for the checker.
'use strict';

class MemoryTerminal {
  #input;               // the case's lines, each with its line end
  #next = 0;
  #pending = '';        // handed over and not read yet
  #partial = '';        // a line without its end, which only Ctrl-D lets through
  #byLine;
  #errorsShown;
  #most;
  #out = [];
  #outSize = 0;
  #err = [];
  #waits = [];
  #opened = [];
  #seen = [];
  #folderMade;
  #folderMode = 0;

  constructor({ text, byLine, errorsShown, folderThere, most }) {
    this.#input = text.match(/[^\n]*\n|[^\n]+$/g) ?? [];
    if (!byLine) this.#pending = text;
    this.#byLine = byLine;
    this.#errorsShown = errorsShown;
    this.#most = most;
    this.#folderMade = folderThere;
    this.folderThere = folderThere;
  }

  // Up to `size` bytes: at least one, unless the input has ended.
  readText(size) {
    while (this.#byLine && this.#pending === '') {
      if (this.#waits.length <= this.#input.length + 1) this.#waits.push(this.#outSize);
      if (this.#next < this.#input.length) {
        const line = this.#input[this.#next++];
        if (line.endsWith('\n')) {
          this.#pending = this.#partial + line;
          this.#partial = '';
        } else {
          this.#partial += line;
        }
      } else if (this.#partial !== '') {
        this.#pending = this.#partial;
        this.#partial = '';
      } else {
        return '';
      }
    }
    const taken = this.#pending.slice(0, size);
    this.#pending = this.#pending.slice(taken.length);
    return taken;
  }

  // False once the run has written all it may: what is past that is dropped.
  writeText(stream, text) {
    const toOut = stream === 1 || this.#errorsShown;
    if (!toOut) {
      this.#err.push(text);
      return true;
    }
    const room = this.#most - this.#outSize;
    this.#out.push(text.slice(0, Math.max(room, 0)));
    this.#outSize += Math.min(text.length, Math.max(room, 0));
    return text.length <= room;
  }

  // The programs' platform: their reads, writes, sites and folders.
  read(size) { return Uint8Array.from(this.readText(size), (c) => c.charCodeAt(0)); }
  ready() { return !this.#byLine || this.#pending !== ''; }
  write(stream, bytes) {
    let text = '';
    for (let at = 0; at < bytes.length; at += 8192) text += String.fromCharCode.apply(null, bytes.subarray(at, at + 8192));
    this.writeText(stream, text);
  }
  open(url) {
    this.called(`xdg-open ${url}`);
    return true;
  }
  mkdir() {
    if (!this.#folderMade) this.folder(true, 0o755);
  }

  // A program started, as the system shows its command line; a stand-in's call.
  started(line) { this.#seen.push(line.replaceAll('\n', ' ')); }
  called(line) { this.#opened.push(line.replaceAll('\n', ' ')); }
  folder(made, mode) {
    this.#folderMade = made;
    this.#folderMode = mode;
  }

  // The outcome as the checker reads it: fields each its length, ':' and its bytes.
  encode(ending, status, timeAllowed = 0) {
    const fields = [ending, String(status), String(timeAllowed), this.#out.join(''), this.#err.join(''),
      this.#waits.join('\n'), String(this.#input.length), this.#folderMade ? '1' : '0', String(this.#folderMode),
      this.#opened.join('\n'), this.#seen.join('\n')];
    return fields.map((field) => `${field.length}:${field}`).join('');
  }
}
