// SPDX-License-Identifier: GPL-3.0-or-later
// The sheet region: its text content is exactly the sheet as the printer writes it, and Copy puts
// exactly that text on the clipboard.
import { messages } from './messages.js';

export class SheetView {
  #region;
  #notices;

  constructor({ region, copyButton, notices }) {
    this.#region = region;
    this.#notices = notices;
    copyButton.addEventListener('click', () => this.copy());
  }

  show(text) { this.#region.textContent = text; }
  clear() { this.#region.textContent = ''; }
  get text() { return this.#region.textContent; }

  async copy() {
    await copyText(this.text, this.#notices);
  }
}

export async function copyText(text, notices) {
  try {
    await navigator.clipboard.writeText(text);
    notices.announce(messages.copied());
  } catch (error) {
    notices.alert(messages.copyFailed(error?.message || 'the browser refused'));
  }
}
