// SPDX-License-Identifier: GPL-3.0-or-later
// The engine, compiled from sheets/ and device/: every sheet, row, comparison, warning and message
// text the page shows comes from here.
import createEngine from './sheetlark-engine.mjs';
import { wasmBase64 } from './sheetlark-engine-wasm.js';

function bytesOfBase64(text) {
  if (typeof Uint8Array.fromBase64 === 'function') return Uint8Array.fromBase64(text);
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

// An effects file opened in the page. It owns memory inside the engine: close() gives it back.
class OpenedFile {
  #module;
  #file;

  constructor(module, file, name, folder) {
    this.#module = module;
    this.#file = file;
    this.name = name; // the effects file's name
    this.folder = folder; // the name of the folder that holds it, or null when not known
  }

  get warning() { return this.#file.warning(); }
  get status() { return this.#file.status(); }
  get size() { return this.#file.fileSize(); }
  // The engine hands lists over as one string, a row per line and fields apart by tabs.
  listRows(bank) { return this.#file.listRows(bank).split('\n').slice(0, -1); }
  captionedRow(bank, patch) { return this.#file.captionedRow(bank, patch); }
  sheetText(bank, patch) { return this.#file.sheetText(bank, patch); }
  // bank -1 for every bank, patch 0 for every patch of the bank
  document(format, bank, patch) { return this.#file.document(format, bank, patch); }
  // Named as the window names them: "BR0-GT03.txt", "BR0-GT.txt", "BR0.txt"
  documentFileName(format, bank, patch) { return this.#file.documentFileName(format, bank, patch); }
  // [{ bank, patch, row, line }] in bank and patch order
  find(text) {
    return this.#file.find(text).split('\n').slice(0, -1).map((found) => {
      const [bank, patch, row, line] = found.split('\t');
      return { bank: Number(bank), patch: Number(patch), row, line };
    });
  }
  pages(bank, patch, linesPerPage) { return this.#file.pages(bank, patch, linesPerPage); }
  compareWith(bank, patch, other, otherBank, otherPatch) {
    return this.#module.compare(this.#file, bank, patch, other.#file, otherBank, otherPatch);
  }
  close() { this.#file.delete(); }
}

export class Engine {
  #module;

  constructor(module) {
    this.#module = module;
    const facts = JSON.parse(module.pageFacts());
    this.banks = facts.banks; // [{ caption, patches }] in tab order
    this.formats = facts.formats; // [{ id, label, extension, mediaType }]
    // The most bytes the engine reads of each file; the page reads no more, whatever a file's size.
    this.effectsBytes = facts.effectsBytes;
    this.songBytes = facts.songBytes;
    // { same|changed|only-first|only-second: { sign, words } }: how the comparison marks its rows
    this.differenceMarks = facts.differenceMarks;
    // What the page says about the files it is handed; names and the browser's reasons go in.
    const message = (id) => (first, second) => module.message(id, first ?? '', second ?? '');
    this.messages = Object.freeze(Object.fromEntries([
      'noEffectsFileInFolder', 'noEffectsFileChosen', 'cannotRead', 'folderTooLarge', 'noPatchHoldsIt',
      'sheetsDoNotDiffer', 'otherFileHeading', 'copied', 'cannotCopy',
    ].map((id) => [id, message(id)])));
  }

  // effects and song are the files' first bytes as Uint8Arrays (song may be null), effectsSize the
  // effects file's whole size; folder is null when the browser did not tell it.
  open({ effects, effectsSize, song, name, folder }) {
    const file = this.#module.openFile(effects, effectsSize, song, name, folder);
    return new OpenedFile(this.#module, file, name, folder);
  }
}

export async function loadEngine() {
  // Handed its WebAssembly, the engine compiles it without a fetch.
  return new Engine(await createEngine({ wasmBinary: bytesOfBase64(wasmBase64) }));
}
