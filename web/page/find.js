// SPDX-License-Identifier: GPL-3.0-or-later
// Find: the patches whose sheets hold the text, as the window's find bar and the printer's --find
// list them (the list row, then every line that holds it), in bank and patch order, under their
// count; each leads to its sheet.
export class Find {
  #field;
  #panel;
  #results;
  #message;
  #onPick;
  #messages;
  #file = null;
  #found = [];
  #active = -1;

  // ui: { field, panel, results, message }; onPick(bank, number) shows a found patch.
  constructor({ ui, messages, onPick }) {
    this.#messages = messages;
    this.#field = ui.field;
    this.#panel = ui.panel;
    this.#results = ui.results;
    this.#message = ui.message;
    this.#onPick = onPick;
    ui.field.addEventListener('input', () => this.search());
    ui.field.addEventListener('keydown', (event) => this.#fieldKey(event));
    ui.results.addEventListener('keydown', (event) => this.#resultsKey(event));
    ui.results.addEventListener('click', (event) => {
      const option = event.target.closest('[role="option"]');
      if (option) this.#pick(Number(option.dataset.index));
    });
  }

  setFile(file) {
    this.#file = file;
    this.#field.disabled = false;
    this.search();
  }

  // Whether there is anything to find in yet: before a file is open the browser's own Find is left alone.
  get ready() {
    return !this.#field.disabled;
  }

  focus() {
    if (this.#field.disabled) return;
    this.#field.focus();
    this.#field.select();
  }

  search() {
    const text = this.#field.value;
    const { count, found } = this.#file && text ? this.#file.find(text) : { count: '', found: [] };
    this.#found = found;
    this.#active = -1;
    this.#results.removeAttribute('aria-activedescendant');
    this.#showFound();
    this.#panel.hidden = text === '';
    this.#results.hidden = this.#found.length === 0;
    if (text === '') this.#message.textContent = '';
    else this.#message.textContent = this.#found.length === 0 ? this.#messages.noPatchHoldsIt() : count;
  }

  // Rows already in the list are rewritten where they changed, not built again: a keystroke that
  // narrows the results touches only the rows that go.
  #showFound() {
    const options = this.#results.children;
    while (options.length > this.#found.length) options[options.length - 1].remove();
    this.#found.forEach((found, index) => {
      let option = options[index];
      if (!option) {
        option = document.createElement('li');
        option.setAttribute('role', 'option');
        option.id = `found-${index}`;
        option.dataset.index = String(index);
        const row = document.createElement('span');
        row.className = 'found-row';
        option.append(row);
        this.#results.append(option);
      }
      option.setAttribute('aria-selected', 'false');
      const [row, ...lines] = option.children;
      if (row.textContent !== found.row) row.textContent = found.row;
      while (lines.length > found.lines.length) lines.pop().remove();
      found.lines.forEach((text, index) => {
        let line = lines[index];
        if (!line) {
          line = document.createElement('span');
          line.className = 'found-line';
          option.append(line);
        }
        if (line.textContent !== text) line.textContent = text;
      });
    });
  }

  #activate(index) {
    const options = this.#results.children;
    if (index < 0 || index >= options.length) return;
    options[this.#active]?.setAttribute('aria-selected', 'false');
    this.#active = index;
    options[index].setAttribute('aria-selected', 'true');
    this.#results.setAttribute('aria-activedescendant', options[index].id);
    options[index].scrollIntoView({ block: 'nearest' });
  }

  #pick(index) {
    const found = this.#found[index];
    if (!found) return;
    this.#activate(index);
    this.#onPick(found.bank, found.number);
  }

  #fieldKey(event) {
    if (event.key === 'ArrowDown' && this.#found.length > 0) {
      event.preventDefault();
      this.#results.focus();
      this.#activate(Math.max(this.#active, 0));
    } else if (event.key === 'Enter' && this.#found.length > 0) {
      event.preventDefault();
      this.#pick(Math.max(this.#active, 0));
    } else if (event.key === 'Escape' && this.#field.value !== '') {
      event.preventDefault();
      this.#field.value = '';
      this.search();
    }
  }

  #resultsKey(event) {
    const last = this.#found.length - 1;
    const moves = { ArrowDown: this.#active + 1, ArrowUp: this.#active - 1, Home: 0, End: last };
    if (event.key in moves) {
      event.preventDefault();
      this.#activate(Math.min(Math.max(moves[event.key], 0), last));
    } else if (event.key === 'Enter' || event.key === ' ') {
      event.preventDefault();
      this.#pick(this.#active);
    } else if (event.key === 'Escape') {
      event.preventDefault();
      this.#field.focus();
    }
  }
}
