// SPDX-License-Identifier: GPL-3.0-or-later
// Print and Save Sheets As: this patch, this bank or all, through the browser's print dialog (one
// sheet per page, or several in the compact layout, headed as the window's printout) or as a
// download in a format the engine writes. Both propose names that say which card and when.

// How many sheet lines a printed page holds at the print style's size; a longer sheet goes on over
// the next page, as the window's printout does.
const LINES_PER_PAGE = 60;
// The compact layout's columns a page and lines a column, at the print style's smaller size: two
// sheets of the longest kind one above the other in each column.
const COMPACT_COLUMNS = 2;
const COMPACT_LINES_PER_COLUMN = 84;

function pageHeader(page) {
  const header = document.createElement('header');
  const title = document.createElement('span');
  title.textContent = page.header;
  const number = document.createElement('span');
  number.textContent = page.pageNumber;
  header.append(title, number);
  return header;
}

function sheetPage(page) {
  const section = document.createElement('section');
  section.className = 'print-page';
  const body = document.createElement('pre');
  body.textContent = page.lines.join('\n');
  section.append(pageHeader(page), body);
  return section;
}

// Each column's sheets in blocks of their own, so that the print style sets each sheet's Patch line
// apart from the sheet above it.
function compactPage(page) {
  const section = document.createElement('section');
  section.className = 'print-page compact';
  const columns = document.createElement('div');
  columns.className = 'print-columns';
  for (const { lines, sheetStarts } of page.columns) {
    const column = document.createElement('div');
    column.className = 'print-column';
    const bounds = [0, ...sheetStarts, lines.length];
    for (let i = 0; i + 1 < bounds.length; i++) {
      const sheet = document.createElement('pre');
      sheet.textContent = lines.slice(bounds[i], bounds[i + 1]).join('\n');
      column.append(sheet);
    }
    columns.append(column);
  }
  section.append(pageHeader(page), columns);
  return section;
}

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
    const pages = this.#ui.compactToggle.checked
      ? this.#file.compactPages(bank, number, COMPACT_LINES_PER_COLUMN, COMPACT_COLUMNS).map(compactPage)
      : this.#file.pages(bank, number, LINES_PER_PAGE).map(sheetPage);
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
