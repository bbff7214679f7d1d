// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a card: the Open Card Folder and Open Files commands, and files or folders dropped on the
// page. A file replaces the open one only when it was read; otherwise the open file stays.
import { cardFilesAmong, findCardFiles, treeOfDirectoryHandle, treeOfEntry, treeOfFileList } from './card-folder.js';

class ReadProblem extends Error {}

// The first count bytes of a file, its whole size and when it was last changed: a huge file chosen by
// mistake is not read whole.
async function bytesOf(engine, node, count) {
  try {
    const file = await node.file();
    return {
      bytes: new Uint8Array(await file.slice(0, count).arrayBuffer()),
      size: file.size,
      lastModified: file.lastModified,
    };
  } catch (error) {
    throw new ReadProblem(engine.messages.cannotRead(node.name, error?.message));
  }
}

// The calendar day of a time in milliseconds, in the user's time zone, as the engine names files.
function dayOf(milliseconds) {
  if (!Number.isFinite(milliseconds)) return null;
  const date = new Date(milliseconds);
  return { year: date.getFullYear(), month: date.getMonth() + 1, day: date.getDate() };
}

// Reads the effects file and its song file and hands them to the engine. A song file that cannot be
// read counts as none, as the window treats one that does not open.
export async function openCardFiles(engine, found) {
  const effects = await bytesOf(engine, found.effects, engine.effectsBytes);
  let song = null;
  if (found.song) {
    try {
      song = (await bytesOf(engine, found.song, engine.songBytes)).bytes;
    } catch {
      song = null;
    }
  }
  const opened = engine.open({
    effects: effects.bytes,
    effectsSize: effects.size,
    song,
    name: found.effects.name,
    folder: found.folder,
    changed: dayOf(effects.lastModified),
  });
  // What Take Snapshot keeps and Put Snapshot Back writes through.
  opened.source = { found, effects: effects.bytes, effectsSize: effects.size };
  return opened;
}

export class CardLoader {
  #engine;
  #notices;
  #onOpened;
  #loads = 0;
  #ui;

  // ui: { folderButton, filesButton, folderInput, filesInput, dropHint } to open a card or files,
  // by the two buttons, their inputs or dropping anywhere on the page, and { choiceSection,
  // choiceMessage, choiceList } where the user chooses among several cards.
  // onOpened(file) receives each newly opened file; the loader reports problems through notices.
  // Only the newest of several loads in flight counts: looking through a large folder may take
  // longer than the card chosen after it, which must not be replaced or scolded by the late answer.
  constructor({ engine, notices, ui, onOpened }) {
    this.#engine = engine;
    this.#ui = ui;
    this.#notices = notices;
    this.#onOpened = onOpened;
    this.#connect(ui);
  }

  // Folders come as a directory handle, a dropped entry or the file list of a folder input.
  async openFolder(tree) {
    if (!tree) return;
    const load = ++this.#loads;
    this.#showChoice(null);
    const found = await findCardFiles(this.#engine.cardFiles, tree);
    if (load !== this.#loads) return;
    if (found?.cards) {
      this.#notices.clearAlert();
      this.#showChoice(tree.name, found.cards);
    } else if (!found) {
      this.#notices.alert(this.#engine.messages.noEffectsFileInFolder(tree.name));
    } else if (found.tooLarge) {
      this.#notices.alert(this.#engine.messages.folderTooLarge(tree.name));
    } else if (found.unreadable !== undefined) {
      this.#notices.alert(this.#engine.messages.cannotRead(tree.name, found.unreadable));
    } else {
      await this.#open(found, load);
    }
  }

  async openFiles(files) {
    if (files.length === 0) return;
    const load = ++this.#loads;
    this.#showChoice(null);
    const found = cardFilesAmong(this.#engine.cardFiles, files);
    if (!found) {
      this.#notices.alert(this.#engine.messages.noEffectsFileChosen());
      return;
    }
    await this.#open(found, load);
  }

  async #open(found, load) {
    try {
      const file = await openCardFiles(this.#engine, found);
      if (load !== this.#loads) {
        file.close();
        return;
      }
      this.#notices.clearAlert();
      this.#onOpened(file);
    } catch (error) {
      if (!(error instanceof ReadProblem)) throw error;
      if (load === this.#loads) this.#notices.alert(error.message);
    }
  }

  // Several cards below the chosen folder: each named by where it lies, and opened when chosen; the
  // open file stays until then. folderName null takes the choice away.
  #showChoice(folderName, cards = []) {
    const { choiceSection: section, choiceMessage: message, choiceList: list } = this.#ui;
    section.hidden = folderName === null;
    if (folderName === null) {
      list.replaceChildren();
      return;
    }
    message.textContent = this.#engine.messages.severalCards(cards.length, folderName);
    list.replaceChildren(
      ...cards.map((card) => {
        const item = document.createElement('li');
        const button = document.createElement('button');
        button.type = 'button';
        button.textContent = this.#engine.messages.cardPlace(card.place);
        button.addEventListener('click', () => {
          const load = ++this.#loads;
          this.#showChoice(null);
          this.#open(card, load);
        });
        item.append(button);
        return item;
      }),
    );
    list.querySelector('button')?.focus();
  }

  #connect({ folderButton, filesButton, folderInput, filesInput, dropHint }) {
    folderButton.addEventListener('click', () => this.#chooseFolder(folderInput));
    filesButton.addEventListener('click', () => filesInput.click());
    folderInput.addEventListener('change', () => {
      const files = [...folderInput.files];
      folderInput.value = '';
      const tree = treeOfFileList(files);
      // A browser without folder choosing (some phones and tablets) offers a plain file picker
      // instead: the files chosen there open as Open Files opens them.
      if (tree) this.openFolder(tree);
      else this.openFiles(files);
    });
    filesInput.addEventListener('change', () => {
      this.openFiles([...filesInput.files]);
      filesInput.value = '';
    });
    const carriesFiles = (event) => event.dataTransfer?.types.includes('Files');
    document.addEventListener('dragover', (event) => {
      if (!carriesFiles(event)) return;
      event.preventDefault();
      event.dataTransfer.dropEffect = 'copy';
      dropHint.hidden = false;
    });
    document.addEventListener('dragleave', (event) => {
      if (event.relatedTarget === null) dropHint.hidden = true;
    });
    document.addEventListener('drop', (event) => {
      if (!carriesFiles(event)) return;
      event.preventDefault();
      dropHint.hidden = true;
      this.#openDropped(event.dataTransfer);
    });
  }

  async #chooseFolder(folderInput) {
    if (typeof window.showDirectoryPicker !== 'function') {
      folderInput.click();
      return;
    }
    let handle;
    try {
      handle = await window.showDirectoryPicker({ id: 'sheetlark-card', mode: 'read' });
    } catch (error) {
      if (error?.name === 'AbortError') return; // the user cancelled
      folderInput.click(); // a browser that refuses the picker here still offers the input
      return;
    }
    await this.openFolder(treeOfDirectoryHandle(handle));
  }

  // The entries must be taken while the drop event lasts; the files are read afterwards.
  #openDropped(dataTransfer) {
    const entries = [...dataTransfer.items]
      .filter((item) => item.kind === 'file')
      .map((item) => item.webkitGetAsEntry?.())
      .filter(Boolean);
    const folder = entries.find((entry) => entry.isDirectory);
    if (folder) {
      this.openFolder(treeOfEntry(folder));
    } else {
      this.openFiles([...dataTransfer.files]);
    }
  }
}
