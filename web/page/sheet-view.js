// SPDX-License-Identifier: GPL-3.0-or-later
// The sheet region: its text content is exactly the sheet as the printer writes it, and Copy puts
// exactly that text on the clipboard.
import { copyText } from './clipboard.js';

export class SheetView {
  #region;
  #notices;
  #messages;
  #copiedMessage;

  // ui: { region, copyButton }; copiedMessage() words what Copy copied: "Copied GT 003 BLUESY".
  constructor({ ui, notices, messages, copiedMessage }) {
    this.#region = ui.region;
    this.#notices = notices;
    this.#messages = messages;
    this.#copiedMessage = copiedMessage;
    ui.copyButton.addEventListener('click', () => this.copy());
  }

  show(text) {
    this.#region.textContent = text;
  }
  // A version from the history: the lines given (indices from 0) are marked as changed; the text
  // content stays exactly the sheet's.
  showMarked(text, lines) {
    const marked = new Set(lines);
    const nodes = [];
    text.split('\n').forEach((line, index, all) => {
      if (marked.has(index) && line !== '') {
        const mark = document.createElement('mark');
        mark.className = 'changed-line';
        mark.textContent = line;
        nodes.push(mark);
      } else {
        nodes.push(document.createTextNode(line));
      }
      if (index < all.length - 1) nodes.push(document.createTextNode('\n'));
    });
    this.#region.replaceChildren(...nodes);
  }
  clear() {
    this.#region.textContent = '';
  }
  get text() {
    return this.#region.textContent;
  }
  get ready() {
    return this.text !== '';
  }

  async copy() {
    await copyText(this.text, this.#copiedMessage(), {
      confirm: (words) => this.#notices.announce(words),
      alert: (words) => this.#notices.alert(words),
      messages: this.#messages,
    });
  }
}
