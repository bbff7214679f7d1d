// SPDX-License-Identifier: GPL-3.0-or-later
// The sheet region: its text content is exactly the sheet as the printer writes it, and Copy puts
// exactly that text on the clipboard.
export class SheetView {
  #region;
  #notices;
  #messages;

  constructor({ region, copyButton, notices, messages }) {
    this.#region = region;
    this.#notices = notices;
    this.#messages = messages;
    copyButton.addEventListener('click', () => this.copy());
  }

  show(text) { this.#region.textContent = text; }
  clear() { this.#region.textContent = ''; }
  get text() { return this.#region.textContent; }

  async copy() {
    await copyText(this.text, this.#notices, this.#messages);
  }
}

export async function copyText(text, notices, messages) {
  try {
    await navigator.clipboard.writeText(text);
    notices.announce(messages.copied());
  } catch (error) {
    notices.alert(messages.cannotCopy(error?.message));
  }
}
