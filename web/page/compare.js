// SPDX-License-Identifier: GPL-3.0-or-later
// Compare: the shown patch against another patch of this file or of a second effects file, side by
// side with the differences marked, and the comparison's text as the printer's --diff writes it.
import { cardFilesAmong } from './card-folder.js';
import { copyText } from './clipboard.js';
import { DifferingPatches } from './differing-patches.js';
import { openCardFiles } from './loading.js';

// mark: the engine's sign and words for the row's kind
function markCell({ sign, words }) {
  const cell = document.createElement('td');
  cell.className = 'mark';
  if (sign) {
    const shown = document.createElement('span');
    shown.setAttribute('aria-hidden', 'true');
    shown.textContent = sign;
    const spoken = document.createElement('span');
    spoken.className = 'visually-hidden';
    spoken.textContent = words;
    cell.append(shown, spoken);
  }
  return cell;
}

function lineCell(text) {
  const cell = document.createElement('td');
  cell.className = 'line';
  cell.textContent = text ?? '';
  return cell;
}

// Among only the differences, a row keeps its block: the engine words each line both ways.
function rowCells(row, mark, onlyDifferences) {
  const first = onlyDifferences ? row.firstInBlock : row.first;
  const second = onlyDifferences ? row.secondInBlock : row.second;
  return [markCell(mark), lineCell(first), lineCell(second)];
}

export class Compare {
  #engine;
  #ui;
  #file = null; // the open file
  #other = null; // a second file, or null to compare within the open file
  #first = { bank: 0, number: 1 };
  #second = { bank: 0, number: 1 };
  #secondChosen = false; // until the user picks the second patch, it follows the first
  #comparison = null;
  #differing;
  #onShow;

  // onShow(bank, number) shows a patch of the open file, as choosing it in its list does.
  constructor({ engine, ui, onShow }) {
    this.#engine = engine;
    this.#ui = ui;
    this.#onShow = onShow;
    this.#differing = new DifferingPatches({
      ui: ui.differing,
      messages: engine.messages,
      onPick: (bank, number) => this.#showOnBothSides(bank, number),
    });
    ui.toggle.addEventListener('click', () => this.#setOpen(ui.section.hidden));
    ui.thisFileButton.addEventListener('click', () => this.#useOtherFile(null));
    ui.otherFileButton.addEventListener('click', () => ui.otherFileInput.click());
    ui.otherFileInput.addEventListener('change', () => {
      this.#openOtherFile([...ui.otherFileInput.files]);
      ui.otherFileInput.value = '';
    });
    ui.patchSelect.addEventListener('change', () => {
      const [bank, number] = ui.patchSelect.value.split(':').map(Number);
      this.#second = { bank, number };
      this.#secondChosen = true;
      this.#render();
    });
    ui.onlyDifferences.addEventListener('change', () => this.#showRows());
    ui.copyButton.addEventListener('click', () => {
      if (!this.#comparison) return;
      copyText(this.#comparison.text, this.#engine.messages.copied(), {
        confirm: (words) => {
          ui.message.textContent = words;
        },
        alert: (words) => {
          ui.alert.textContent = words;
        },
        messages: this.#engine.messages,
      });
    });
  }

  get text() {
    return this.#comparison?.text ?? '';
  }

  setFile(file) {
    this.#file = file;
    this.#useOtherFile(null);
  }

  // The shown patch is always the first side.
  setCurrent(bank, number) {
    this.#first = { bank, number };
    if (!this.#secondChosen) this.#second = { bank, number };
    this.#differing.setCurrent(bank, number);
    if (!this.#ui.section.hidden) this.#render();
  }

  open() {
    this.#setOpen(true);
  }

  // Compare With Snapshot: the open file against a snapshot's, which this now owns.
  withFile(other) {
    this.#useOtherFile(other);
    this.#setOpen(true);
  }

  #setOpen(open) {
    this.#ui.section.hidden = !open;
    this.#ui.toggle.setAttribute('aria-expanded', String(open));
    if (open) {
      this.#render();
      this.#ui.section.scrollIntoView({ block: 'nearest' });
    }
  }

  #secondFile() {
    return this.#other ?? this.#file;
  }

  #useOtherFile(other) {
    this.#other?.close();
    this.#other = other;
    this.#ui.thisFileButton.setAttribute('aria-pressed', String(other === null));
    this.#ui.otherFileButton.setAttribute('aria-pressed', String(other !== null));
    this.#second = { ...this.#first };
    this.#secondChosen = false;
    this.#fillPatches();
    this.#ui.message.textContent = other?.warning ?? '';
    this.#differing.show(other ? this.#file.differingPatches(other) : null);
    const first = this.#differing.first;
    // Open on the first patch that differs, rather than on the shown one that may not.
    if (first) this.#showOnBothSides(first.bank, first.number);
    if (!this.#ui.section.hidden) this.#render();
  }

  // A second file that cannot be used is said in the compare section's own alert, beside the
  // command, where the page's alert may be scrolled out of sight; the comparison shown stays as it
  // was, and a good file takes the problem away.
  async #openOtherFile(files) {
    const found = cardFilesAmong(this.#engine.cardFiles, files);
    if (!found) {
      this.#ui.alert.textContent = this.#engine.messages.noEffectsFileChosen();
      return;
    }
    try {
      this.#useOtherFile(await openCardFiles(this.#engine, found));
      this.#ui.alert.textContent = '';
    } catch (error) {
      this.#ui.alert.textContent = error.message;
    }
  }

  #showOnBothSides(bank, number) {
    this.#secondChosen = false;
    this.#onShow(bank, number);
  }

  #showRows() {
    if (!this.#comparison) return;
    const onlyDifferences = this.#ui.onlyDifferences.checked;
    this.#ui.table.classList.toggle('only-differences', onlyDifferences);
    const rows = this.#comparison.rows.map((shown) => {
      const row = document.createElement('tr');
      row.className = shown.kind;
      row.append(...rowCells(shown, this.#engine.differenceMarks[shown.kind], onlyDifferences));
      return row;
    });
    this.#ui.table.tBodies[0].replaceChildren(...rows);
  }

  #fillPatches() {
    const file = this.#secondFile();
    if (!file) return;
    const options = [];
    this.#engine.banks.forEach(({ patches }, bank) => {
      for (let number = 1; number <= patches; number++) {
        options.push(new Option(file.captionedRow(bank, number), `${bank}:${number}`));
      }
    });
    this.#ui.patchSelect.replaceChildren(...options);
  }

  #render() {
    const file = this.#file;
    if (!file) return;
    const second = this.#secondFile();
    this.#ui.patchSelect.value = `${this.#second.bank}:${this.#second.number}`;
    this.#comparison = file.compareWith(
      this.#first.bank,
      this.#first.number,
      second,
      this.#second.bank,
      this.#second.number,
    );
    const firstRow = file.captionedRow(this.#first.bank, this.#first.number);
    const secondRow = second.captionedRow(this.#second.bank, this.#second.number);
    this.#ui.firstLabel.textContent = firstRow;
    this.#ui.firstHeading.textContent = firstRow;
    this.#ui.secondHeading.textContent = this.#other
      ? this.#engine.messages.otherFileHeading(secondRow, this.#other.name)
      : secondRow;
    this.#showRows();
    const equal = this.#comparison.text === '';
    this.#ui.copyButton.disabled = equal;
    if (!this.#other?.warning) this.#ui.message.textContent = equal ? this.#engine.messages.sheetsDoNotDiffer() : '';
  }
}
