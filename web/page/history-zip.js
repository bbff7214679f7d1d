// SPDX-License-Identifier: GPL-3.0-or-later
// The history file: one zip in the desktop snapshot store's own layout, so that the page and
// `sheetlark-snapshot import|export` read and write the same files:
//   <card>/<YYYY-MM-DD_HH-MM-SS>/Effects3.br1, SONGINF2.BR0 and snapshot.info
// The zip itself is read and written by fflate; this module only decides what goes in and what a
// history file may hold. A file that holds anything else, anything that would land outside its card's
// folder, a file of the wrong size or a damaged zip is refused whole.
import { unzipSync, zipSync } from 'fflate';

export const EFFECTS_NAME = 'Effects3.br1';
export const SONG_NAME = 'SONGINF2.BR0';
export const INFO_NAME = 'snapshot.info';
const EFFECTS_BYTES = 33418;
// A song file of the recorder holds a few kilobytes; an info file a few lines.
const MOST_SONG_BYTES = 1 << 20;
const MOST_INFO_BYTES = 4096;
// Far beyond the 200 snapshots of a busy card (about 7 MB), and still safe to read into memory.
export const MOST_HISTORY_BYTES = 256 << 20;

const STAMP = /^(\d{4})-(\d{2})-(\d{2})_(\d{2})-(\d{2})-(\d{2})(?:-([2-9]|[1-9]\d+))?$/;
const UTC = /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z$/;

// A history file refused: the engine's message name and what it holds.
export class HistoryRefused extends Error {
  constructor(id, first = '', second = '') {
    super(id);
    this.id = id;
    this.first = first;
    this.second = second;
  }
}

// The card's name as one folder of the store: "/" and control characters become "_", and so does a
// leading ".", so that it is never ".", "..", hidden or a path; an empty name becomes "_". The
// desktop's store names its folders the same way.
export function safeFolderName(name) {
  const safe = [...name]
    // eslint-disable-next-line no-control-regex
    .map((c) => (c === '/' || /[\u0000-\u001f\u007f-\u009f\u2028\u2029]/.test(c) ? '_' : c))
    .join('');
  if (safe === '') return '_';
  return safe.startsWith('.') ? `_${safe.slice(1)}` : safe;
}

// "taken-utc=2026-12-17T08:49:12.345Z\ncard-folder=BR0\ncard=MICRO_BR\n", as the desktop writes it. The
// card's key is the name the page keeps it under (the browser tells no volume serial), which is also
// its folder in the file, so that the desktop files the snapshots under the same card each time.
export function snapshotInfoText(snapshot) {
  return (
    `taken-utc=${new Date(snapshot.taken).toISOString()}\ncard-folder=${snapshot.cardFolder ?? ''}\n` +
    `card=${safeFolderName(snapshot.card)}\n`
  );
}

// { taken, cardFolder } of a snapshot.info text, or null without a valid taken-utc line; keys this
// page does not know are skipped (and kept in the text, which goes back out unchanged).
export function parseSnapshotInfo(text) {
  let taken = null;
  let cardFolder = '';
  for (const line of text.split('\n')) {
    const equals = line.indexOf('=');
    if (equals < 0) continue;
    const key = line.slice(0, equals);
    const value = line.slice(equals + 1);
    if (key === 'taken-utc' && UTC.test(value) && Number.isFinite(Date.parse(value))) taken = Date.parse(value);
    if (key === 'card-folder') cardFolder = value;
  }
  return taken === null ? null : { taken, cardFolder };
}

// The local time a stamp names, for a snapshot that keeps no true time of its own.
function timeOfStamp(stamp) {
  const [, year, month, day, hour, minute, second] = STAMP.exec(stamp).map(Number);
  return new Date(year, month - 1, day, hour, minute, second).getTime();
}

// The zip of the snapshots given: [{ description, files: { effects, song } }].
export function historyZip(snapshots) {
  const entries = {};
  for (const { description, files } of snapshots) {
    const folder = `${safeFolderName(description.card)}/${description.stamp}/`;
    // The recorder's files hardly compress; they are stored as they are.
    entries[folder + EFFECTS_NAME] = [files.effects, { level: 0 }];
    if (files.song) entries[folder + SONG_NAME] = [files.song, { level: 0 }];
    entries[folder + INFO_NAME] = new TextEncoder().encode(description.info ?? snapshotInfoText(description));
  }
  return zipSync(entries, { mtime: new Date() });
}

// A path of a history file: its card, its stamp and its file's name; null for a folder entry.
function partsOf(name) {
  if (name.startsWith('/') || name.includes('\\') || /^[A-Za-z]:/.test(name))
    throw new HistoryRefused('entryOutside', name);
  const parts = name.split('/');
  if (parts.some((part) => part === '..' || part === '.')) throw new HistoryRefused('entryOutside', name);
  if (parts.at(-1) === '' && parts.length <= 3 && parts.slice(0, -1).every((part) => part !== '')) return null;
  if (parts.length !== 3 || parts.some((part) => part === '')) throw new HistoryRefused('entryNotSnapshot', name);
  return parts;
}

function fileKind(name) {
  if (name.toLowerCase() === EFFECTS_NAME.toLowerCase()) return 'effects';
  if (name.toUpperCase() === SONG_NAME) return 'song';
  if (name === INFO_NAME) return 'info';
  return null;
}

// Checks one file of a snapshot by its name and size before it is read.
function checkEntry(name, size) {
  const parts = partsOf(name);
  if (!parts) return null;
  const [, stamp, fileName] = parts;
  const kind = fileKind(fileName);
  if (!STAMP.test(stamp) || !kind) throw new HistoryRefused('entryNotSnapshot', name);
  if (kind === 'effects' && size !== EFFECTS_BYTES) throw new HistoryRefused('entryWrongSize', name, String(size));
  if ((kind === 'song' && size > MOST_SONG_BYTES) || (kind === 'info' && size > MOST_INFO_BYTES)) {
    throw new HistoryRefused('entryWrongSize', name, String(size));
  }
  return { parts, kind };
}

// Gathers the checked files into snapshots: [{ card, stamp, taken, cardFolder, info, effects, song }].
function snapshotsOf(files) {
  const folders = new Map();
  for (const { name, parts, kind, bytes } of files) {
    const [card, stamp] = parts;
    const key = `${card}/${stamp}`;
    if (!folders.has(key)) folders.set(key, { card, stamp, name });
    const folder = folders.get(key);
    if (folder[kind]) throw new HistoryRefused('entryNotSnapshot', name);
    folder[kind] = bytes;
  }
  const snapshots = [];
  for (const folder of folders.values()) {
    if (!folder.effects) throw new HistoryRefused('entryNotSnapshot', folder.name);
    if (folder.effects.length !== EFFECTS_BYTES)
      throw new HistoryRefused('entryWrongSize', folder.name, String(folder.effects.length));
    let info = null;
    let parsed = null;
    if (folder.info) {
      info = new TextDecoder('utf-8', { fatal: false }).decode(folder.info);
      parsed = parseSnapshotInfo(info);
      if (!parsed) throw new HistoryRefused('entryNotSnapshot', `${folder.card}/${folder.stamp}/${INFO_NAME}`);
    }
    snapshots.push({
      card: folder.card,
      stamp: folder.stamp,
      taken: parsed?.taken ?? timeOfStamp(folder.stamp),
      cardFolder: parsed?.cardFolder ?? '',
      info,
      effects: folder.effects,
      song: folder.song ?? null,
    });
  }
  if (snapshots.length === 0) throw new HistoryRefused('noSnapshotsIn');
  return snapshots;
}

// The snapshots a history file holds, or a HistoryRefused that says why none of them is taken.
export function readHistoryZip(bytes) {
  const checked = new Map();
  let entries;
  try {
    entries = unzipSync(bytes, {
      filter: ({ name, originalSize }) => {
        if (checked.has(name)) throw new HistoryRefused('entryNotSnapshot', name);
        const entry = checkEntry(name, originalSize);
        checked.set(name, entry);
        return entry !== null;
      },
    });
  } catch (error) {
    if (error instanceof HistoryRefused) throw error;
    throw new HistoryRefused('zipDamaged');
  }
  const files = [];
  for (const [name, entry] of checked) {
    if (!entry) continue;
    const data = entries[name];
    if (!data) throw new HistoryRefused('zipDamaged');
    files.push({ name, ...entry, bytes: data });
  }
  return snapshotsOf(files);
}

// The snapshots of a desktop store folder (its root, or one card's folder), read through the nodes
// of card-folder.js. Folders that are no snapshot (the store's hidden temporary folders, anything
// else someone put there) are passed over, as the desktop passes over them.
export async function readStoreFolder(root) {
  const children = async (node) => (await node.children()).filter((child) => !child.name.startsWith('.'));
  const isStamp = (node) => node.isFolder && STAMP.test(node.name);
  const top = await children(root);
  const cards = top.some(isStamp)
    ? [{ name: root.name, stamps: top.filter(isStamp) }]
    : await Promise.all(
        top
          .filter((node) => node.isFolder)
          .map(async (card) => ({ name: card.name, stamps: (await children(card)).filter(isStamp) })),
      );
  const files = [];
  let total = 0;
  for (const card of cards) {
    for (const stamp of card.stamps) {
      for (const node of await stamp.children()) {
        const kind = !node.isFolder && fileKind(node.name);
        if (!kind) continue;
        const file = await node.file();
        const name = `${card.name}/${stamp.name}/${node.name}`;
        checkEntry(name, file.size);
        total += file.size;
        if (total > MOST_HISTORY_BYTES) throw new HistoryRefused('zipTooLarge');
        files.push({
          name,
          parts: [card.name, stamp.name, node.name],
          kind,
          bytes: new Uint8Array(await file.arrayBuffer()),
        });
      }
    }
  }
  return snapshotsOf(files);
}
