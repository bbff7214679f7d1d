// SPDX-License-Identifier: GPL-3.0-or-later
// The card's history in the page: Take Snapshot, Snapshot each card I open, the shown patch's
// versions (the list named "History"), Compare With Snapshot, Open and Delete Snapshot, the history
// file in and out, and Put Snapshot Back on the Card. The snapshots live in history-store.js, the
// versions and every word come from the engine.
import { HistoryStore, StorageProblem, digestsOf } from './history-store.js';
import { HistoryRefused, MOST_HISTORY_BYTES, historyZip, readHistoryZip, readStoreFolder } from './history-zip.js';
import { treeOfDirectoryHandle, treeOfFileList } from './card-folder.js';
import { putBack } from './put-back.js';

const SNAPSHOT_CARDS_SETTING = 'sheetlark.snapshotCardsWhenOpened';
const EFFECTS_BYTES = 33418;
const MOST_SONG_BYTES = 1 << 20;

function download(bytes, name, type) {
  const url = URL.createObjectURL(new Blob([bytes], { type }));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  link.hidden = true;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 40_000);
}

// The name a card's snapshots are kept under, as the desktop names it when it knows no better: the
// chosen folder's name when it is the card's root (the card's label, as the browser shows a drive),
// else the name of the folder that holds the effects file; the file's own name when neither is known.
export function cardNameOf(file) {
  const found = file.source?.found;
  if (!found) return file.name;
  const parts = (found.place ?? '').split('/');
  const n = parts.length;
  if (n >= 3 && parts[n - 2].toLowerCase() === 'roland' && parts[n - 1].toLowerCase() === 'br0') return parts[n - 3];
  return found.folder ?? file.name;
}

function readSetting() {
  try {
    return localStorage.getItem(SNAPSHOT_CARDS_SETTING) === 'on';
  } catch {
    return false;
  }
}

function writeSetting(on) {
  try {
    localStorage.setItem(SNAPSHOT_CARDS_SETTING, on ? 'on' : 'off');
  } catch {
    // Without storage the choice lasts as long as the page.
  }
}

export class HistoryView {
  #engine;
  #ui;
  #sheet;
  #onVersion;
  #onCompare;
  #onOpenSnapshot;
  #store = null;
  #file = null; // the open file
  #card = null; // the name its snapshots are kept under
  #isCard = false; // whether the open file is a card's, not a snapshot opened as a file
  #history = null; // the engine's CardHistory of #card
  #loading = null;
  #snapshots = []; // descriptions of every kept snapshot, oldest first
  #position = { bank: 0, number: 1 };
  #items = [];
  #chosen = null; // the key of the chosen version, or null
  #versionFiles = [];

  // ui: the section's controls; sheet: the SheetView; onVersion(file or null) hands the file whose
  // sheets Copy, Print and Save act on; onCompare(file) compares with a snapshot; onOpenSnapshot(file)
  // opens a snapshot as the open file.
  constructor({ engine, ui, sheet, onVersion, onCompare, onOpenSnapshot }) {
    this.#engine = engine;
    this.#ui = ui;
    this.#sheet = sheet;
    this.#onVersion = onVersion;
    this.#onCompare = onCompare;
    this.#onOpenSnapshot = onOpenSnapshot;
    ui.snapshotCards.checked = readSetting();
    ui.snapshotCards.addEventListener('change', () => writeSetting(ui.snapshotCards.checked));
    ui.takeButton.addEventListener('click', () => this.takeSnapshot());
    ui.compareButton.addEventListener('click', () => this.#guard(this.#compare()));
    ui.putBackButton.addEventListener('click', () => this.#guard(this.#putBack()));
    ui.openSnapshotButton.addEventListener('click', () => this.#showSnapshots());
    ui.saveHistoryButton.addEventListener('click', () => this.#saveHistory());
    ui.openHistoryButton.addEventListener('click', () => ui.historyInput.click());
    ui.historyInput.addEventListener('change', () => {
      const [chosen] = ui.historyInput.files;
      ui.historyInput.value = '';
      if (chosen) this.#openHistoryFile(chosen);
    });
    ui.openStoreButton.addEventListener('click', () => this.#chooseStoreFolder());
    ui.storeInput.addEventListener('change', () => {
      const tree = treeOfFileList([...ui.storeInput.files]);
      ui.storeInput.value = '';
      if (tree) this.#openStoreFolder(tree);
    });
    ui.list.addEventListener('click', (event) => {
      const option = event.target.closest('[role="option"]');
      if (option) this.#guard(this.#choose(Number(option.dataset.index)));
    });
    ui.list.addEventListener('keydown', (event) => this.#listKey(event));
    ui.snapshotOpen.addEventListener('click', () => this.#guard(this.#openChosenSnapshot()));
    ui.snapshotDelete.addEventListener('click', () => this.#deleteChosenSnapshot());
    ui.snapshotClose.addEventListener('click', () => ui.snapshotDialog.close());
  }

  // A storage that fails while a command reads it (cleared, or taken away by the browser) is said in
  // plain words; the page goes on.
  #guard(work) {
    work.catch((error) => this.#alert(this.#storageProblemText(error)));
  }

  #message(id, first, second) {
    return this.#engine.historyMessage(id, first, second);
  }
  #say(text) {
    this.#ui.status.textContent = text;
  }
  #alert(text) {
    this.#ui.alert.textContent = text;
  }

  // Opens the browser's storage; without it every other command still works.
  async start() {
    try {
      this.#store = await HistoryStore.open();
      this.#snapshots = await this.#store.list();
    } catch (error) {
      this.#store = null;
      this.#storageOff(error);
      return;
    }
    this.#ui.note.textContent = '';
    this.#enable();
    // The answer may take a moment (or a question to the user); the page is ready meanwhile.
    HistoryStore.persist().then((kept) => {
      this.#ui.note.textContent = this.#message(kept ? 'storagePersistent' : 'storageMayBeCleared');
    });
  }

  #storageOff(error) {
    this.#ui.note.textContent = this.#message('storageUnavailable', error?.message ?? '');
    this.#enable();
  }

  #enable() {
    const on = this.#store !== null;
    for (const button of [
      this.#ui.openSnapshotButton,
      this.#ui.saveHistoryButton,
      this.#ui.openHistoryButton,
      this.#ui.openStoreButton,
      this.#ui.snapshotCards,
    ]) {
      button.disabled = !on;
    }
    this.#ui.takeButton.disabled = !on || !this.#isCard;
    this.#ui.compareButton.disabled = !on || !this.#ofCard().length;
    this.#ui.putBackButton.disabled = !on || !this.#chosenSnapshot();
    this.#ui.saveHistoryButton.disabled = !on || this.#snapshots.length === 0;
  }

  #ofCard() {
    return this.#snapshots.filter((s) => s.card === this.#card);
  }
  #chosenSnapshot() {
    return this.#snapshots.find((s) => String(s.id) === this.#chosen) ?? null;
  }

  // A newly opened file: a card's (file.source holds what was read of it) or a snapshot's.
  async setFile(file) {
    this.#file = file;
    this.#isCard = Boolean(file.source);
    this.#card = file.snapshot?.card ?? cardNameOf(file);
    this.#chosen = null;
    this.#history?.close();
    this.#history = null;
    this.#loading = null;
    this.#alert('');
    this.#say('');
    this.#enable();
    if (this.#store && this.#isCard && this.#ui.snapshotCards.checked) await this.takeSnapshot();
    this.#refresh();
  }

  // The shown patch changed: its versions.
  setCurrent(bank, number) {
    this.#position = { bank, number };
    this.#chosen = null;
    this.#refresh();
  }

  async #cardHistory() {
    if (this.#history) return this.#history;
    this.#loading ??= (async () => {
      const history = this.#engine.newCardHistory();
      const ofCard = this.#ofCard();
      const files = ofCard.length ? await this.#store.filesOf(ofCard.map((s) => s.id)) : new Map();
      for (const snapshot of ofCard) {
        const kept = files.get(snapshot.id);
        if (kept) history.add(snapshot.taken, snapshot.id, kept.effects);
      }
      history.setNow(this.#isCard ? this.#file.source.effects : null);
      return history;
    })();
    const loading = this.#loading;
    const history = await loading;
    if (loading !== this.#loading) {
      history.close();
      return null;
    }
    this.#history = history;
    return history;
  }

  async #refresh() {
    this.#enable();
    const { list } = this.#ui;
    if (!this.#store || !this.#file) {
      list.replaceChildren();
      return;
    }
    const file = this.#file;
    const { bank, number } = this.#position;
    let history;
    try {
      history = await this.#cardHistory();
    } catch (error) {
      this.#alert(this.#message('snapshotFailed', error?.message));
      return;
    }
    if (!history || file !== this.#file || bank !== this.#position.bank || number !== this.#position.number) return;
    this.#items = history.patch(bank, number);
    this.#ui.empty.textContent = this.#items.length ? '' : this.#message('noSnapshotOfCard', this.#card);
    list.replaceChildren(
      ...this.#items.map((item, index) => {
        const option = document.createElement('li');
        option.setAttribute('role', 'option');
        option.id = `history-${index}`;
        option.dataset.index = String(index);
        option.dataset.kind = item.kind;
        option.setAttribute('aria-selected', String(item.key === this.#chosen));
        option.textContent = item.text;
        return option;
      }),
    );
    list.removeAttribute('aria-activedescendant');
  }

  #listKey(event) {
    const current = this.#items.findIndex((item) => item.key === this.#chosen);
    const moves = { ArrowDown: current + 1, ArrowUp: current - 1, Home: 0, End: this.#items.length - 1 };
    if (!(event.key in moves) || this.#items.length === 0) return;
    event.preventDefault();
    this.#guard(this.#choose(Math.min(Math.max(moves[event.key], 0), this.#items.length - 1)));
  }

  #closeVersionFiles() {
    for (const file of this.#versionFiles) file.close();
    this.#versionFiles = [];
  }

  async #openSnapshotFile(snapshot) {
    const kept = await this.#store.files(snapshot.id);
    const taken = this.#engine.takenText(snapshot.taken);
    const file = this.#engine.open({
      effects: kept.effects,
      effectsSize: kept.effects.length,
      song: kept.song,
      name: 'Effects3.br1',
      folder: this.#engine.snapshotFolderText(snapshot.cardFolder, snapshot.card, taken),
    });
    file.snapshot = snapshot;
    return file;
  }

  // Shows a version's sheet with the lines that changed since the version before marked; Copy, Print
  // and Save Sheets As then act on it. The card now is the open file itself.
  async #choose(index) {
    const item = this.#items[index];
    if (!item) return;
    this.#chosen = item.key;
    [...this.#ui.list.children].forEach((option, i) => option.setAttribute('aria-selected', String(i === index)));
    this.#ui.list.setAttribute('aria-activedescendant', `history-${index}`);
    this.#ui.list.children[index]?.scrollIntoView({ block: 'nearest' });
    this.#enable();
    const { bank, number } = this.#position;
    const older = this.#items[index + 1];
    const fileOf = async (key) => {
      if (key === 'now') return this.#file;
      const opened = await this.#openSnapshotFile(this.#snapshots.find((s) => String(s.id) === key));
      this.#versionFiles.push(opened);
      return opened;
    };
    this.#closeVersionFiles();
    this.#onVersion(null);
    const shown = await fileOf(item.key);
    const before = older && item.kind !== 'first' ? await fileOf(older.key) : null;
    if (this.#chosen !== item.key) return;
    const marks = before ? this.#engine.changedLines(before, bank, number, shown, bank, number) : [];
    this.#sheet.showMarked(shown.sheetText(bank, number), marks);
    this.#onVersion(shown === this.#file ? null : shown);
  }

  // Reads the whole song file beside the card's effects file, or null.
  async #songBytes() {
    const node = this.#file.source.found.song;
    if (!node) return null;
    try {
      const file = await node.file();
      if (file.size > MOST_SONG_BYTES) return null;
      return new Uint8Array(await file.arrayBuffer());
    } catch {
      return null;
    }
  }

  async takeSnapshot() {
    if (!this.#store || !this.#isCard) return null;
    const file = this.#file;
    const { effects, effectsSize } = file.source;
    if (effectsSize !== EFFECTS_BYTES) {
      this.#alert(this.#message('snapshotWrongSize', file.name, effectsSize));
      return null;
    }
    const taken = Date.now();
    let result;
    try {
      result = await this.#store.take({
        card: this.#card,
        cardFolder: file.source.found.folder ?? '',
        taken,
        stamp: this.#engine.stampText(taken),
        effects,
        song: await this.#songBytes(),
      });
    } catch (error) {
      this.#alert(this.#storageProblemText(error));
      return null;
    }
    const { snapshot, outcome } = result;
    this.#say(
      this.#message(outcome === 'saved' ? 'snapshotSaved' : 'snapshotUnchanged', snapshot.card, snapshot.stamp),
    );
    this.#alert('');
    if (outcome === 'saved') {
      this.#snapshots.push(snapshot);
      if (file === this.#file) {
        if (this.#history) this.#history.add(snapshot.taken, snapshot.id, effects);
        this.#refresh();
      }
    }
    return result;
  }

  #storageProblemText(error) {
    if (error instanceof StorageProblem && error.kind === 'full') return this.#message('storageFull');
    return this.#message('snapshotFailed', error?.message);
  }

  async #compare() {
    const snapshot = this.#chosenSnapshot() ?? this.#ofCard().at(-1);
    if (!snapshot) return;
    this.#onCompare(await this.#openSnapshotFile(snapshot));
  }

  // Open Snapshot: every kept snapshot, newest first, to open as a file or to delete.
  #showSnapshots() {
    const { snapshotChoice, snapshotDialog, snapshotEmpty } = this.#ui;
    const newestFirst = [...this.#snapshots].reverse();
    snapshotChoice.replaceChildren(
      ...newestFirst.map(
        (s) => new Option(this.#message('snapshotListItem', s.card, this.#engine.takenText(s.taken)), String(s.id)),
      ),
    );
    snapshotChoice.hidden = newestFirst.length === 0;
    snapshotEmpty.textContent = newestFirst.length ? '' : this.#message('noSnapshotsKept');
    if (newestFirst.length) snapshotChoice.selectedIndex = 0;
    this.#ui.snapshotOpen.disabled = newestFirst.length === 0;
    this.#ui.snapshotDelete.disabled = newestFirst.length === 0;
    snapshotDialog.showModal();
  }

  #dialogChoice() {
    return this.#snapshots.find((s) => String(s.id) === this.#ui.snapshotChoice.value) ?? null;
  }

  async #openChosenSnapshot() {
    const snapshot = this.#dialogChoice();
    if (!snapshot) return;
    this.#ui.snapshotDialog.close();
    this.#onOpenSnapshot(await this.#openSnapshotFile(snapshot));
  }

  async #deleteChosenSnapshot() {
    const snapshot = this.#dialogChoice();
    if (!snapshot) return;
    if (!window.confirm(this.#message('confirmDelete', snapshot.card, this.#engine.takenText(snapshot.taken)))) return;
    try {
      await this.#store.delete(snapshot.id);
    } catch (error) {
      this.#alert(this.#storageProblemText(error));
      return;
    }
    this.#snapshots = this.#snapshots.filter((s) => s !== snapshot);
    if (snapshot.card === this.#card) this.#history?.remove(snapshot.id);
    if (this.#chosen === String(snapshot.id)) this.#chosen = null;
    this.#say(this.#message('snapshotDeleted'));
    this.#showSnapshots();
    this.#refresh();
  }

  async #saveHistory() {
    if (!this.#store || this.#snapshots.length === 0) return;
    try {
      const files = await this.#store.filesOf(this.#snapshots.map((s) => s.id));
      const zip = historyZip(
        this.#snapshots
          .filter((s) => files.has(s.id))
          .map((description) => ({ description, files: files.get(description.id) })),
      );
      download(zip, `sheetlark-history-${this.#engine.stampText(Date.now())}.zip`, 'application/zip');
    } catch (error) {
      this.#alert(this.#message('snapshotFailed', error?.message));
    }
  }

  async #openHistoryFile(file) {
    if (file.size > MOST_HISTORY_BYTES) {
      this.#alert(this.#message('historyRefused', file.name, this.#message('zipTooLarge')));
      return;
    }
    let snapshots;
    try {
      snapshots = readHistoryZip(new Uint8Array(await file.arrayBuffer()));
    } catch (error) {
      this.#refused(file.name, error);
      return;
    }
    await this.#addSnapshots(snapshots, file.name);
  }

  async #chooseStoreFolder() {
    if (typeof window.showDirectoryPicker !== 'function') {
      this.#ui.storeInput.click();
      return;
    }
    let handle;
    try {
      handle = await window.showDirectoryPicker({ id: 'sheetlark-history', mode: 'read' });
    } catch (error) {
      if (error?.name !== 'AbortError') this.#ui.storeInput.click();
      return;
    }
    await this.#openStoreFolder(treeOfDirectoryHandle(handle));
  }

  async #openStoreFolder(tree) {
    let snapshots;
    try {
      snapshots = await readStoreFolder(tree);
    } catch (error) {
      this.#refused(tree.name, error);
      return;
    }
    await this.#addSnapshots(snapshots, tree.name);
  }

  #refused(name, error) {
    const reason =
      error instanceof HistoryRefused
        ? this.#message(error.id, error.first, error.second)
        : this.#message('zipDamaged');
    this.#alert(this.#message('historyRefused', name, reason));
  }

  // A card of the history file joins the open card's history when it shares the open card's name
  // or one of its states.
  async #joinOpenCard(snapshots) {
    if (!this.#file || !this.#card) return snapshots;
    const known = this.#ofCard();
    if (this.#isCard)
      known.push(await digestsOf(this.#file.source.effects, null).then((d) => ({ effectsDigest: d.effectsDigest })));
    const cards = new Map();
    for (const snapshot of snapshots) {
      const digests = await digestsOf(snapshot.effects, null);
      const shares = known.some((k) => k.effectsDigest === digests.effectsDigest);
      cards.set(snapshot.card, (cards.get(snapshot.card) ?? false) || shares);
    }
    return snapshots.map((s) => (cards.get(s.card) ? { ...s, card: this.#card } : s));
  }

  async #addSnapshots(snapshots, name) {
    let result;
    try {
      result = await this.#store.addAll(await this.#joinOpenCard(snapshots));
      this.#snapshots = await this.#store.list();
    } catch (error) {
      this.#alert(this.#message('historyRefused', name, this.#storageProblemText(error)));
      return;
    }
    this.#alert('');
    this.#say(this.#message('historyOpened', result.added, result.kept));
    this.#history?.close();
    this.#history = null;
    this.#loading = null;
    this.#refresh();
  }

  async #putBack() {
    const snapshot = this.#chosenSnapshot();
    if (!snapshot || !this.#isCard) {
      if (snapshot) this.#alert(this.#message('putBackNeedsCard'));
      return;
    }
    const taken = this.#engine.takenText(snapshot.taken);
    if (!window.confirm(this.#message('confirmPutBack', snapshot.card, taken))) return;
    const kept = await this.#store.files(snapshot.id);
    const outcome = await putBack({
      effectsNode: this.#file.source.found.effects,
      bytes: kept.effects,
      keepPresent: (present) => {
        this.#file.source.effects = present;
        this.#file.source.effectsSize = present.length;
        return this.takeSnapshot().then((taken) => taken !== null);
      },
    });
    if (outcome.kind === 'written') {
      this.#file.source.effects = kept.effects;
      this.#history?.setNow(kept.effects);
      this.#alert('');
      this.#say(this.#message('putBackDone', taken));
      this.#refresh();
    } else if (outcome.kind === 'downloaded') {
      download(kept.effects, 'Effects3.br1', 'application/octet-stream');
      this.#say(this.#message('putBackDownloaded'));
    } else if (outcome.kind === 'notKept') {
      // Take Snapshot has said why; the card was not touched.
    } else if (outcome.kind === 'readBack') {
      this.#alert(this.#message('putBackReadBack'));
    } else {
      this.#alert(this.#message('putBackFailed', outcome.reason));
    }
  }
}
