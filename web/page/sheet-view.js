// SPDX-License-Identifier: GPL-3.0-or-later
// The sheet region: its text content is exactly the sheet as the printer writes it, and Copy puts
// exactly that text on the clipboard.
export class SheetView {
  #region;
  #notices;
  #messages;
  #copiedMessage;

  // copiedMessage() words what Copy copied: "Copied GT 003 BLUESY".
  constructor({ region, copyButton, notices, messages, copiedMessage }) {
    this.#region = region;
    this.#notices = notices;
    this.#messages = messages;
    this.#copiedMessage = copiedMessage;
    copyButton.addEventListener('click', () => this.copy());
  }

  show(text) { this.#region.textContent = text; }
  clear() { this.#region.textContent = ''; }
  get text() { return this.#region.textContent; }
  get ready() { return this.text !== ''; }

  async copy() {
    await copyText(this.text, this.#copiedMessage(), {
      confirm: (words) => this.#notices.announce(words),
      alert: (words) => this.#notices.alert(words),
      messages: this.#messages,
    });
  }
}

// confirm(words) says that text was copied, alert(words) that it was not.
export async function copyText(text, confirmation, { confirm, alert, messages }) {
  try {
    await navigator.clipboard.writeText(text);
    confirm(confirmation);
  } catch (error) {
    alert(messages.cannotCopy(error?.message));
  }
}
