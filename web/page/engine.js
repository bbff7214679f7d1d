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

  get warning() {
    return this.#file.warning();
  }
  get status() {
    return this.#file.status();
  }
  get size() {
    return this.#file.fileSize();
  }
  // The engine hands lists over as one string, a row per line and fields apart by tabs.
  listRows(bank) {
    return this.#file.listRows(bank).split('\n').slice(0, -1);
  }
  captionedRow(bank, number) {
    return this.#file.captionedRow(bank, number);
  }
  sheetText(bank, number) {
    return this.#file.sheetText(bank, number);
  }
  // A patch, a bank (number 0) or every bank (bank -1, number 0)
  document(format, bank, number) {
    return this.#file.document(format, bank, number);
  }
  // Which card and when: "BR0-LARKSONG-2026-12-17-GT03.txt"
  documentFileName(format, bank, number) {
    return this.#file.documentFileName(format, bank, number);
  }
  // The same for another extension, such as the printed sheets' ".pdf"
  sheetsFileName(extension, bank, number) {
    return this.#file.sheetsFileName(extension, bank, number);
  }
  // "Copied GT 003 BLUESY"
  copiedMessage(bank, number) {
    return this.#file.copiedMessage(bank, number);
  }
  // { count: "6 patches, 9 lines", found: [{ bank, number, row, lines }] in bank and patch order }
  find(text) {
    const [count, ...found] = this.#file.find(text).split('\n').slice(0, -1);
    return {
      count,
      found: found.map((patchFound) => {
        const [bank, number, row, ...lines] = patchFound.split('\t');
        return { bank: Number(bank), number: Number(number), row, lines };
      }),
    };
  }
  pages(bank, number, linesPerPage) {
    return this.#file.pages(bank, number, linesPerPage);
  }
  // [{ header, pageNumber, columns: [{ lines, sheetStarts }] }]
  compactPages(bank, number, linesPerColumn, columnsPerPage) {
    return this.#file.compactPages(bank, number, linesPerColumn, columnsPerPage);
  }
  // { kind, first, second, firstInBlock, secondInBlock } for each row; the text as --diff writes it
  compareWith(bank, number, other, otherBank, otherNumber) {
    return this.#module.compare(this.#file, bank, number, other.#file, otherBank, otherNumber);
  }
  // The patches whose sheets differ in other: [{ bank, number, row, changes }] in bank order
  differingPatches(other) {
    return this.#file
      .differingPatches(other.#file)
      .split('\n')
      .slice(0, -1)
      .map((differing) => {
        const [bank, number, row, changes] = differing.split('\t');
        return { bank: Number(bank), number: Number(number), row, changes };
      });
  }
  // For the engine's functions over two files.
  get engineFile() {
    return this.#file;
  }
  close() {
    this.#file.delete();
  }
}

// The kept snapshots of one card, held in the engine, and each patch's versions in its words. It owns
// memory inside the engine: close() gives it back.
class CardHistory {
  #history;

  constructor(history) {
    this.#history = history;
  }

  // taken: the true time in milliseconds since 1970; key: the page's name of the snapshot.
  add(taken, key, effects) {
    this.#history.add(taken, String(key), effects);
  }
  remove(key) {
    this.#history.remove(String(key));
  }
  // The open card's effects file, or null when the open file is no card.
  setNow(effects) {
    this.#history.setNow(effects);
  }
  get size() {
    return this.#history.size();
  }
  // [{ key, kind, text }] newest first; key "now" for the card as it is now.
  patch(bank, number) {
    return this.#history
      .patch(bank, number)
      .split('\n')
      .slice(0, -1)
      .map((item) => {
        const [key, kind, text] = item.split('\t');
        return { key, kind, text };
      });
  }
  close() {
    this.#history.delete();
  }
}

export class Engine {
  #module;

  constructor(module) {
    this.#module = module;
    const facts = JSON.parse(module.pageFacts());
    // [{ caption, patches }] in tab order. A patch's position everywhere in the page is
    // { bank, number }: bank the index here (0 GT, 1 MC, 2 LN, 3 EX, 4 MTK), number from 1.
    this.banks = facts.banks;
    this.formats = facts.formats; // [{ id, label, extension, mediaType }]
    // The most bytes the engine reads of each file; the page reads no more, whatever a file's size.
    this.effectsBytes = facts.effectsBytes;
    this.songBytes = facts.songBytes;
    // { same|changed|only-first|only-second: { sign, words } }: how the comparison marks its rows
    this.differenceMarks = facts.differenceMarks;
    // { effects, song, folder }: the card's file names and the folder that holds them
    this.cardFiles = facts.cardFiles;
    // What the page says about the files it is handed, one function for each id the engine words;
    // names and the browser's reasons go in, and a counted message takes its count first.
    const message = (id) => (first, second) => module.message(id, first ?? '', second ?? '');
    const counted = (id) => (count, name) => module.countedMessage(id, count, name ?? '');
    this.messages = Object.freeze(
      Object.fromEntries([
        ...facts.messages.map((id) => [id, message(id)]),
        ...facts.countedMessages.map((id) => [id, counted(id)]),
      ]),
    );
  }

  newCardHistory() {
    return new CardHistory(this.#module.newCardHistory());
  }
  // The lines of after's sheet that differ from before's: indices from 0.
  changedLines(before, beforeBank, beforeNumber, after, afterBank, afterNumber) {
    const list = this.#module.changedLines(
      before.engineFile,
      beforeBank,
      beforeNumber,
      after.engineFile,
      afterBank,
      afterNumber,
    );
    return list === '' ? [] : list.split(',').map(Number);
  }
  // "2026-12-17 08:49" and "2026-12-17_08-49-12" of a time in milliseconds, in local time.
  takenText(taken) {
    return this.#module.takenText(taken);
  }
  stampText(taken) {
    return this.#module.stampText(taken);
  }
  // "BR0 (snapshot 2026-12-17 08:49)": the Folder line of a snapshot's sheets.
  snapshotFolderText(cardFolder, card, takenText) {
    return this.#module.snapshotFolderText(cardFolder, card, takenText);
  }
  // What the page says about its snapshots and history, by the engine's name for the message.
  historyMessage(id, first, second) {
    return this.#module.historyMessage(id, String(first ?? ''), String(second ?? ''));
  }

  // effects and song are the files' first bytes as Uint8Arrays (song may be null), effectsSize the
  // effects file's whole size; folder is null when the browser did not tell it; changed is the day
  // the effects file was last changed ({ year, month, day }), or null.
  open({ effects, effectsSize, song, name, folder, changed }) {
    const file = this.#module.openFile(effects, effectsSize, song, name, folder, changed ?? null);
    return new OpenedFile(this.#module, file, name, folder);
  }
}

export async function loadEngine() {
  // Handed its WebAssembly, the engine compiles it without a fetch.
  return new Engine(await createEngine({ wasmBinary: bytesOfBase64(wasmBase64) }));
}
