// The console's screen: the program's text and the echoed lines, wrapped by the
// browser, with the answer field right after the last of them. It keeps the last
// few thousand lines, so that a long answer stays fast, and speaks the program's
// text through a live region when the program waits or ends.
'use strict';

class Screen {
  static #kept = 3000;     // lines on screen; the hook keeps every byte
  static #spoken = 6;      // a longer burst is spoken as its count and its last lines
  #text;
  #field;
  #speech;
  #parts = [];             // { node, lines } of each piece of text, oldest first
  #lines = 0;
  #pending = '';           // the program's text not spoken yet

  constructor(screen, text, field, speech) {
    this.#text = text;
    this.#field = field;
    this.#speech = speech;
    this.screen = screen;
  }

  clear() {
    this.#text.replaceChildren();
    this.#speech.replaceChildren();
    this.#parts = [];
    this.#lines = 0;
    this.#pending = '';
  }

  // `kind` is 'saida', 'erro' or 'eco': the program's two streams, or what was typed.
  // Typed text is not spoken again: the reader spoke it as it was typed.
  show(text, kind) {
    if (text === '') return;
    if (kind !== 'eco') this.#pending += text;
    let last = this.#parts.at(-1);
    if (last?.kind !== kind) {
      const span = document.createElement('span');
      span.className = kind;
      span.append(document.createTextNode(''));
      this.#text.append(span);
      last = { kind, node: span.firstChild, lines: 0 };
      this.#parts.push(last);
    }
    last.node.appendData(text);
    const lines = Screen.#count(text);
    last.lines += lines;
    this.#lines += lines;
    if (this.#lines > Screen.#kept) this.#trim(this.#lines - Screen.#kept);
    this.keepInView();
  }

  // Speaks what the program wrote since the last time: when it waits and when it
  // ends, so that each prompt and each result is heard as soon as it is complete.
  speak() {
    const lines = this.#pending.split('\n').map((line) => line.trim()).filter((line) => line !== '');
    this.#pending = '';
    if (lines.length === 0) return;
    let said = lines.join('\n');
    if (lines.length > Screen.#spoken) {
      const last = lines.slice(-3);
      said = `${lines.length - last.length} linhas, e por fim:\n${last.join('\n')}`;
    }
    const item = document.createElement('p');
    item.textContent = said;
    this.#speech.append(item);
    while (this.#speech.childElementCount > 3) this.#speech.firstElementChild.remove();
  }

  // Says a line of the page's own, such as how the run ended.
  say(text) {
    this.#pending += `\n${text}`;
    this.speak();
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

  // Drops the oldest `excess` lines.
  #trim(excess) {
    while (excess > 0) {
      const first = this.#parts[0];
      if (first.lines <= excess && this.#parts.length > 1) {
        first.node.parentNode.remove();
        this.#parts.shift();
        excess -= first.lines;
        this.#lines -= first.lines;
        continue;
      }
      // Each read of a text node's data may copy it: once is enough.
      const data = first.node.data;
      let at = -1;
      for (let k = 0; k < excess; ++k) at = data.indexOf('\n', at + 1);
      first.node.deleteData(0, at + 1);
      first.lines -= excess;
      this.#lines -= excess;
      excess = 0;
    }
  }

  static #count(text) {
    let lines = 0;
    for (let at = text.indexOf('\n'); at >= 0; at = text.indexOf('\n', at + 1)) ++lines;
    return lines;
  }
}
