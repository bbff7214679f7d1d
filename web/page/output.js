// SPDX-License-Identifier: GPL-3.0-or-later
// Print and Save Sheets As: this patch, this bank or all, through the browser's print dialog (one
// sheet per page, headed as the window's printout) or as a download in a format the engine writes.

// How many sheet lines a printed page holds at the print style's size; a longer sheet goes on over
// the next page, as the window's printout does.
const LINES_PER_PAGE = 60;

export class Output {
  #ui;
  #formats;
  #position;
  #file = null;

  // position() gives the shown patch: { bank, patch }.
  constructor({ formats, ui, position }) {
    this.#ui = ui;
    this.#formats = formats;
    this.#position = position;
    ui.formatSelect.replaceChildren(
      ...formats.map((format) => new Option(`${format.label} (${format.extension})`, format.id)));
    // One format needs no choice; the list appears once the engine writes more than one.
    ui.formatSelect.hidden = formats.length < 2;
    ui.formatLabel.hidden = formats.length < 2;
    ui.printButton.addEventListener('click', () => this.print());
    // The browser's own Print command (Ctrl+P, the menu) prints what the Print button would: the
    // print style shows only the laid-out pages, which would otherwise be none or out of date.
    window.addEventListener('beforeprint', () => this.preparePages());
    ui.saveButton.addEventListener('click', () => this.save());
  }

  setFile(file) { this.#file = file; }

  // Whether there are sheets to print yet: before a file is open Ctrl+P is the browser's own.
  get ready() { return this.#file !== null; }

  // bank -1 for every bank, patch 0 for every patch of the bank
  #selection() {
    const { bank, patch } = this.#position();
    switch (this.#ui.scopeSelect.value) {
      case 'patch': return { bank, patch };
      case 'bank': return { bank, patch: 0 };
      default: return { bank: -1, patch: 0 };
    }
  }

  // Lays out the chosen sheets as printed pages; print() then opens the browser's dialog.
  preparePages() {
    if (!this.#file) return;
    const { bank, patch } = this.#selection();
    const pages = this.#file.pages(bank, patch, LINES_PER_PAGE).map((page) => {
      const section = document.createElement('section');
      section.className = 'print-page';
      const header = document.createElement('header');
      const title = document.createElement('span');
      title.textContent = page.header;
      const number = document.createElement('span');
      number.textContent = page.pageNumber;
      header.append(title, number);
      const body = document.createElement('pre');
      body.textContent = page.lines.join('\n');
      section.append(header, body);
      return section;
    });
    this.#ui.printPages.replaceChildren(...pages);
  }

  print() {
    if (!this.#file) return;
    this.preparePages();
    window.print();
  }

  save() {
    if (!this.#file) return;
    const format = this.#formats.find((f) => f.id === this.#ui.formatSelect.value) ?? this.#formats[0];
    const { bank, patch } = this.#selection();
    const text = this.#file.document(format.id, bank, patch);
    const url = URL.createObjectURL(new Blob([text], { type: format.mediaType }));
    const link = document.createElement('a');
    link.href = url;
    link.download = this.#file.documentFileName(format.id, bank, patch);
    link.hidden = true;
    document.body.append(link);
    link.click();
    link.remove();
    // Some browsers (Safari) read the blob only after the click has returned: keep it a while.
    setTimeout(() => URL.revokeObjectURL(url), 40_000);
  }
}
