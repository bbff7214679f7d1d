// SPDX-License-Identifier: GPL-3.0-or-later
// The five tabs GT, MC, LN, EX, MTK over the lists of their patches. Each list keeps its own chosen
// patch; the chosen patch of the shown tab is the one whose sheet the page shows.

const PAGE_STEP = 10;

export class PatchBrowser {
  #banks;
  #tabs = [];
  #panels = [];
  #lists = [];
  #chosen = []; // chosen patch of each bank, from 1
  #bank = 0;
  #onChoose;

  // ui: { tablist, panels }, the two elements the tabs and their lists go in; banks: [{ caption,
  // patches }]; onChoose(bank, number) follows every choice the user makes.
  constructor({ ui, banks, onChoose }) {
    this.#banks = banks;
    this.#onChoose = onChoose;
    banks.forEach(({ caption }, bank) => {
      const tab = document.createElement('button');
      tab.type = 'button';
      tab.setAttribute('role', 'tab');
      tab.id = `tab-${caption}`;
      tab.textContent = caption;
      tab.setAttribute('aria-controls', `panel-${caption}`);
      tab.addEventListener('click', () => this.showBank(bank));
      tab.addEventListener('keydown', (event) => this.#tabKey(event, bank));
      ui.tablist.append(tab);
      this.#tabs.push(tab);

      const panel = document.createElement('div');
      panel.setAttribute('role', 'tabpanel');
      panel.id = `panel-${caption}`;
      panel.setAttribute('aria-labelledby', tab.id);
      const list = document.createElement('ul');
      list.setAttribute('role', 'listbox');
      list.id = `list-${caption}`;
      list.className = 'patch-list';
      list.tabIndex = 0;
      list.setAttribute('aria-label', `${caption} patches`);
      list.addEventListener('keydown', (event) => this.#listKey(event, bank));
      list.addEventListener('click', (event) => {
        const option = event.target.closest('[role="option"]');
        if (option) this.choose(bank, Number(option.dataset.number));
      });
      panel.append(list);
      ui.panels.append(panel);
      this.#panels.push(panel);
      this.#lists.push(list);
      this.#chosen.push(1);
    });
    this.#showTab(0);
  }

  get bank() {
    return this.#bank;
  }
  get number() {
    return this.#chosen[this.#bank];
  }
  get caption() {
    return this.#banks[this.#bank].caption;
  }

  // A newly opened file: its rows, the first patch of the first bank shown.
  show(file) {
    this.#lists.forEach((list, bank) => {
      const caption = this.#banks[bank].caption;
      const options = file.listRows(bank).map((row, index) => {
        const option = document.createElement('li');
        option.setAttribute('role', 'option');
        option.id = `option-${caption}-${index + 1}`;
        option.dataset.number = String(index + 1);
        option.textContent = row;
        option.setAttribute('aria-selected', 'false');
        return option;
      });
      list.replaceChildren(...options);
      this.#chosen[bank] = 1;
      this.#mark(bank, 1);
    });
    this.#showTab(0);
    this.#onChoose(0, 1);
  }

  showBank(bank) {
    this.#showTab(bank);
    this.#onChoose(bank, this.#chosen[bank]);
  }

  // Shows a patch as if the user had picked it: its tab, its row, its sheet.
  choose(bank, number, { focus = false } = {}) {
    const count = this.#banks[bank].patches;
    const clamped = Math.min(Math.max(number, 1), count);
    if (bank !== this.#bank) this.#showTab(bank);
    this.#mark(bank, clamped);
    this.#chosen[bank] = clamped;
    if (focus) this.#lists[bank].focus();
    this.#onChoose(bank, clamped);
  }

  focusList() {
    this.#lists[this.#bank].focus();
  }

  #showTab(bank) {
    this.#bank = bank;
    this.#tabs.forEach((tab, b) => {
      const selected = b === bank;
      tab.setAttribute('aria-selected', String(selected));
      tab.tabIndex = selected ? 0 : -1;
      this.#panels[b].hidden = !selected;
    });
  }

  #mark(bank, number) {
    const list = this.#lists[bank];
    const previous = list.querySelector('[aria-selected="true"]');
    if (previous) previous.setAttribute('aria-selected', 'false');
    const option = list.children[number - 1];
    if (!option) return;
    option.setAttribute('aria-selected', 'true');
    list.setAttribute('aria-activedescendant', option.id);
    option.scrollIntoView({ block: 'nearest' });
  }

  #listKey(event, bank) {
    const current = this.#chosen[bank];
    const moves = {
      ArrowDown: current + 1,
      ArrowUp: current - 1,
      PageDown: current + PAGE_STEP,
      PageUp: current - PAGE_STEP,
      Home: 1,
      End: this.#banks[bank].patches,
    };
    if (!(event.key in moves) || event.altKey || event.ctrlKey || event.metaKey) return;
    event.preventDefault();
    this.choose(bank, moves[event.key]);
  }

  #tabKey(event, bank) {
    const last = this.#banks.length - 1;
    const moves = {
      ArrowRight: bank === last ? 0 : bank + 1,
      ArrowLeft: bank === 0 ? last : bank - 1,
      Home: 0,
      End: last,
    };
    if (!(event.key in moves)) return;
    event.preventDefault();
    const target = moves[event.key];
    this.showBank(target);
    this.#tabs[target].focus();
  }
}
