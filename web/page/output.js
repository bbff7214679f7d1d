// SPDX-License-Identifier: GPL-3.0-or-later
// Print and Save Sheets As: this patch, this bank or all, through the browser's print dialog (one
// sheet per page, or several in the compact layout, headed as the window's printout) or as a
// download in a format the engine writes. Both propose names that say which card and when.
import { compactPage, measurePrintedPage, sheetPage } from './printed-pages.js';

export class Output {
  #ui;
  #formats;
  #position;
  #file = null;
  #title = document.title;

  // position() gives the shown patch: { bank, number }.
  constructor({ formats, ui, position }) {
    this.#ui = ui;
    this.#formats = formats;
    this.#position = position;
    ui.formatSelect.replaceChildren(
      ...formats.map((format) => new Option(`${format.label} (${format.extension})`, format.id)),
    );
    // One format needs no choice; the list appears once the engine writes more than one.
    ui.formatSelect.hidden = formats.length < 2;
    ui.formatLabel.hidden = formats.length < 2;
    ui.printButton.addEventListener('click', () => this.print());
    // The browser's own Print command (Ctrl+P, the menu) prints what the Print button would: the
    // print style shows only the laid-out pages, which would otherwise be none or out of date.
    window.addEventListener('beforeprint', () => this.preparePages());
    window.addEventListener('afterprint', () => {
      document.title = this.#title;
    });
    ui.saveButton.addEventListener('click', () => this.save());
  }

  setFile(file) {
    this.#file = file;
  }

  // Whether there are sheets to print yet: before a file is open Ctrl+P is the browser's own.
  get ready() {
    return this.#file !== null;
  }

  // The chosen sheets as the engine selects them (engine.js's document()).
  #selection() {
    const { bank, number } = this.#position();
    switch (this.#ui.scopeSelect.value) {
      case 'patch':
        return { bank, number };
      case 'bank':
        return { bank, number: 0 };
      default:
        return { bank: -1, number: 0 };
    }
  }

  // Lays out the chosen sheets as printed pages; print() then opens the browser's dialog.
  preparePages() {
    if (!this.#file) return;
    const { bank, number } = this.#selection();
    // A longer sheet goes on over the next page, as the window's printout does; the compact layout
    // puts whole sheets one below the other in each column.
    const room = measurePrintedPage(this.#ui.printPages);
    const pages = this.#ui.compactToggle.checked
      ? this.#file.compactPages(bank, number, room.compactLinesPerColumn, room.compactColumns).map(compactPage)
      : this.#file.pages(bank, number, room.linesPerPage).map(sheetPage);
    this.#ui.printPages.replaceChildren(...pages);
    // A browser's Save as PDF proposes the page's title as the file's name.
    document.title = this.#file.sheetsFileName('', bank, number);
  }

  print() {
    if (!this.#file) return;
    this.preparePages();
    window.print();
  }

  save() {
    if (!this.#file) return;
    const format = this.#formats.find((f) => f.id === this.#ui.formatSelect.value) ?? this.#formats[0];
    const { bank, number } = this.#selection();
    const text = this.#file.document(format.id, bank, number);
    const url = URL.createObjectURL(new Blob([text], { type: format.mediaType }));
    const link = document.createElement('a');
    link.href = url;
    link.download = this.#file.documentFileName(format.id, bank, number);
    link.hidden = true;
    document.body.append(link);
    link.click();
    link.remove();
    // Some browsers (Safari) read the blob only after the click has returned: keep it a while.
    setTimeout(() => URL.revokeObjectURL(url), 40_000);
  }
}
