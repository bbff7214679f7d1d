// SPDX-License-Identifier: GPL-3.0-or-later
// The patches whose sheets differ between the open file and the other file, in bank order: each
// item is the patch's row and its changes in the sheets' words, and leads to the patch on both sides.
export class DifferingPatches {
  #ui;
  #messages;
  #onPick;
  #differing = [];
  #active = -1;

  // ui: { section, count, list }; onPick(bank, number) shows a differing patch.
  constructor({ ui, messages, onPick }) {
    this.#ui = ui;
    this.#messages = messages;
    this.#onPick = onPick;
    ui.list.addEventListener('keydown', (event) => this.#key(event));
    ui.list.addEventListener('click', (event) => {
      const option = event.target.closest('[role="option"]');
      if (option) this.#pick(Number(option.dataset.index));
    });
  }

  get first() {
    return this.#differing[0] ?? null;
  }

  // differing: [{ bank, number, row, changes }], or null when there is no other file.
  show(differing) {
    this.#ui.section.hidden = differing === null;
    this.#differing = differing ?? [];
    this.#active = -1;
    this.#ui.count.textContent = differing === null ? '' : this.#messages.differingCount(this.#differing.length);
    this.#ui.list.hidden = this.#differing.length === 0;
    this.#ui.list.removeAttribute('aria-activedescendant');
    this.#ui.list.replaceChildren(
      ...this.#differing.map(({ row, changes }, index) => {
        const option = document.createElement('li');
        option.setAttribute('role', 'option');
        option.id = `differing-${index}`;
        option.dataset.index = String(index);
        option.setAttribute('aria-selected', 'false');
        const rowText = document.createElement('span');
        rowText.className = 'differing-row';
        rowText.textContent = row;
        const changesText = document.createElement('span');
        changesText.className = 'differing-changes';
        changesText.textContent = changes;
        option.append(rowText, changesText);
        return option;
      }),
    );
  }

  // The shown patch: its item is marked when it differs.
  setCurrent(bank, number) {
    const index = this.#differing.findIndex((d) => d.bank === bank && d.number === number);
    const options = this.#ui.list.children;
    if (this.#active >= 0) options[this.#active]?.setAttribute('aria-selected', 'false');
    this.#active = index;
    if (index < 0) {
      this.#ui.list.removeAttribute('aria-activedescendant');
      return;
    }
    options[index].setAttribute('aria-selected', 'true');
    this.#ui.list.setAttribute('aria-activedescendant', options[index].id);
    options[index].scrollIntoView({ block: 'nearest' });
  }

  #pick(index) {
    const differing = this.#differing[index];
    if (differing) this.#onPick(differing.bank, differing.number);
  }

  // The arrow keys show each differing patch at once, as moving through a patch list does.
  #key(event) {
    const last = this.#differing.length - 1;
    const moves = { ArrowDown: this.#active + 1, ArrowUp: this.#active - 1, Home: 0, End: last };
    if (!(event.key in moves) || last < 0 || event.altKey || event.ctrlKey || event.metaKey) return;
    event.preventDefault();
    this.#pick(Math.min(Math.max(moves[event.key], 0), last));
  }
}
