// The console's screen: the program's text and the echoed lines, wrapped by the
// browser, with the answer field right after the last of them. Text reaches the
// page once a frame, or at once when the program waits or ends. Lines that are
// done move into blocks of their own, which the browser lays out only when they
// are in view, and the screen keeps the last few thousand lines: so a long answer
// costs little more than the layout of what shows. The program's text is spoken
// through a live region when the program waits or ends.
'use strict';

class Screen {
  static #kept = 3000;     // lines on screen; the hook keeps every byte
  static #block = 100;     // lines in a block, about a screenful
  static #spoken = 6;      // a longer burst is spoken as its count and its last lines
  #text;
  #tail;                   // the lines not done yet, inline before the field
  #field;
  #speech;
  #blocks = [];            // { element, lines } of the blocks on screen, oldest first
  #lines = 0;              // line ends in the blocks
  #tailParts = [];         // { kind, node, lines } of the pieces in the tail
  #tailLines = 0;
  #queued = [];            // { kind, text, lines } not on screen yet
  #frame = 0;
  #unspoken = [];          // the program's text since it was last spoken
  #unspokenLines = 0;
  #lead = '';              // said first in the next announcement
  #held = null;            // what is to be said once the focus has settled, or null
  #holds = 0;

  constructor(screen, text, tail, field, speech) {
    this.screen = screen;
    this.#text = text;
    this.#tail = tail;
    this.#field = field;
    this.#speech = speech;
  }

  clear() {
    this.#clearScreen();
    this.#speech.replaceChildren();
    this.#queued = [];
    this.#unspoken = [];
    this.#unspokenLines = 0;
    this.#lead = '';
    this.#held = null;
    ++this.#holds;
  }

  // Said at the head of the next announcement, as the status before the first
  // prompt: two items added at once may reach a screen reader in either order.
  // As a run starts the focus moves, and a screen reader drops what a live region
  // said in the same frame: what is said is held until the next frame is drawn.
  lead(text) {
    this.#lead = text;
    this.#held ??= [];
    const hold = ++this.#holds;
    requestAnimationFrame(() => setTimeout(() => {
      if (hold !== this.#holds) return;
      const held = this.#held;
      this.#held = null;
      if (held.length > 0) this.say(held.join('\n'));
    }));
  }

  // False while what is said waits for the next frame, as the run's start holds it.
  get said() {
    return this.#held === null;
  }

  // `kind` is 'saida', 'erro' or 'eco': the program's two streams, or what was typed.
  // Typed text is not spoken again: the reader spoke it as it was typed.
  show(text, kind) {
    if (text === '') return;
    const lines = Screen.#count(text);
    this.#queued.push({ kind, text, lines });
    if (kind !== 'eco') {
      this.#unspoken.push(text);
      this.#unspokenLines += lines;
    }
    if (this.#frame === 0) this.#frame = requestAnimationFrame(() => this.draw());
  }

  // Puts what was shown on the page now, and the field in view.
  draw() {
    cancelAnimationFrame(this.#frame);
    this.#frame = 0;
    if (this.#queued.length === 0) return;
    const queued = this.#keptOf(this.#queued);
    this.#queued = [];
    for (const { kind, text, lines } of queued) {
      let last = this.#tailParts.at(-1);
      if (last?.kind !== kind) {
        last = { kind, node: Screen.#piece(this.#tail, kind, ''), lines: 0 };
        this.#tailParts.push(last);
      }
      last.node.appendData(text);
      last.lines += lines;
      this.#tailLines += lines;
    }
    if (this.#tailLines >= Screen.#block) this.#settle();
    while (this.#lines + this.#tailLines > Screen.#kept && this.#blocks.length > 0) {
      const { element, lines } = this.#blocks.shift();
      element.remove();
      this.#lines -= lines;
    }
    this.keepInView();
  }

  // Speaks what the program wrote since the last time: when it waits and when it
  // ends, so that each prompt and each result is heard as soon as it is complete.
  // `after`, how the run ended, is said in the same announcement, last.
  speak(after = '') {
    this.draw();
    const text = this.#unspoken.join('');
    const count = this.#unspokenLines;
    this.#unspoken = [];
    this.#unspokenLines = 0;
    // Only the last few lines are read out: taken from the end, however long the text.
    let from = text.length;
    for (let k = 0; k <= Screen.#spoken && from > 0; ++k) from = text.lastIndexOf('\n', from - 1);
    const tail = text.slice(Math.max(from, 0)).split('\n').map((line) => line.trim()).filter((line) => line !== '');
    let said = tail.join('\n');
    if (count > Screen.#spoken) said = `${count} linhas, e por fim:\n${tail.slice(-3).join('\n')}`;
    this.say([this.#lead, said, after].filter((part) => part !== '').join('\n'));
    this.#lead = '';
  }

  // One announcement of the live region, which keeps its last three.
  say(text) {
    if (text === '') return;
    if (this.#held !== null) {
      this.#held.push(text);
      return;
    }
    const item = document.createElement('p');
    item.textContent = text;
    this.#speech.append(item);
    while (this.#speech.childElementCount > 3) this.#speech.firstElementChild.remove();
  }

  // The field, and so the last prompt before it, in view: at the foot of the
  // console's own scrolling, and inside the visible part of the page.
  keepInView() {
    this.screen.scrollTop = this.screen.scrollHeight;
    const box = this.#field.getBoundingClientRect();
    const view = window.visualViewport;
    const top = view ? view.offsetTop : 0;
    const bottom = top + (view ? view.height : window.innerHeight);
    if (box.top < top || box.bottom > bottom) this.#field.scrollIntoView({ block: 'nearest', inline: 'nearest' });
  }

  #clearScreen() {
    for (const { element } of this.#blocks) element.remove();
    this.#tail.replaceChildren();
    this.#blocks = [];
    this.#lines = 0;
    this.#tailParts = [];
    this.#tailLines = 0;
  }

  // The queued pieces that will still be on screen once they are shown: when they
  // alone hold more than the screen keeps, the screen starts afresh with their end.
  #keptOf(queued) {
    let lines = 0;
    let first = queued.length;
    while (first > 0 && lines + queued[first - 1].lines <= Screen.#kept) lines += queued[--first].lines;
    if (first === 0) return queued;
    this.#clearScreen();
    // Of the piece that crosses the limit, its last lines.
    const { kind, text } = queued[first - 1];
    let at = text.length;
    for (let k = lines; k <= Screen.#kept; ++k) at = text.lastIndexOf('\n', at - 1);
    return [{ kind, text: text.slice(at + 1), lines: Screen.#kept - lines }, ...queued.slice(first)];
  }

  // Moves the tail's finished lines, up to its last line end, into blocks of about
  // a screenful. A block ends with its line end, so the tail goes on on a new line.
  #settle() {
    const parts = this.#tailParts.map(({ kind, node }) => ({ kind, text: node.data }));
    this.#tail.replaceChildren();
    this.#tailParts = [];
    this.#tailLines = 0;
    let block = null;
    let lines = 0;
    for (const { kind, text } of parts) {
      let from = 0;
      while (from < text.length) {
        // Up to the line end that fills the block, or to the piece's end.
        let to = from;
        let taken = 0;
        while (taken < Screen.#block - lines) {
          const end = text.indexOf('\n', to);
          if (end < 0) break;
          to = end + 1;
          ++taken;
        }
        if (taken === 0 && text.indexOf('\n', from) < 0) {
          // No line end is left in this piece: it stays open, for now.
          (block ??= this.#newBlock()).pending.push({ kind, text: text.slice(from) });
          break;
        }
        block ??= this.#newBlock();
        for (const open of block.pending) Screen.#piece(block.element, open.kind, open.text);
        block.pending = [];
        Screen.#piece(block.element, kind, text.slice(from, to));
        lines += taken;
        from = to;
        if (lines === Screen.#block) {
          this.#closeBlock(block, lines);
          block = null;
          lines = 0;
        }
      }
    }
    if (block) {
      if (lines > 0) this.#closeBlock(block, lines);
      else block.element.remove();
      for (const open of block.pending) {
        this.#tailParts.push({ kind: open.kind, node: Screen.#piece(this.#tail, open.kind, open.text), lines: 0 });
      }
    }
  }

  #newBlock() {
    const element = document.createElement('div');
    element.className = 'bloco';
    this.#tail.before(element);
    return { element, pending: [] };
  }

  #closeBlock(block, lines) {
    // The block's height until the browser has laid it out once.
    block.element.style.containIntrinsicBlockSize = `auto ${lines * 1.35}em`;
    this.#blocks.push({ element: block.element, lines });
    this.#lines += lines;
  }

  // A piece of text of one kind at the end of `parent`: its text node.
  static #piece(parent, kind, text) {
    const span = document.createElement('span');
    span.className = kind;
    const node = document.createTextNode(text);
    span.append(node);
    parent.append(span);
    return node;
  }

  static #count(text) {
    let lines = 0;
    for (let at = text.indexOf('\n'); at >= 0; at = text.indexOf('\n', at + 1)) ++lines;
    return lines;
  }
}
