// SPDX-License-Identifier: GPL-3.0-or-later
// The snapshots the page keeps in the browser's own storage (IndexedDB). Each snapshot is written in
// one transaction over its description and its files, so that it is kept whole or not at all; the
// descriptions are read on their own, so that listing 200 snapshots reads no file.
//
// A description: { id, card, stamp, taken (ms since 1970, the true time), cardFolder, info (the text
// of its snapshot.info when it came from a history file, so that keys this page does not know go back
// out unchanged), effectsDigest, songDigest }. Its files: { id, effects, song } (Uint8Arrays; song may
// be null).

const DATABASE = 'sheetlark-history';
const VERSION = 1;
const SNAPSHOTS = 'snapshots';
const FILES = 'files';

// Why the storage did not keep something: full, refused, or another failure in the browser's words.
export class StorageProblem extends Error {
  constructor(kind, reason) {
    super(reason);
    this.kind = kind; // 'full' | 'unavailable' | 'failed'
  }
}

function problemOf(error) {
  if (error instanceof StorageProblem) return error;
  const name = error?.name ?? '';
  if (name === 'QuotaExceededError') return new StorageProblem('full', error.message);
  if (name === 'SecurityError' || name === 'InvalidStateError') return new StorageProblem('unavailable', error.message);
  return new StorageProblem('failed', error?.message ?? String(error));
}

function request(req) {
  return new Promise((resolve, reject) => {
    req.onsuccess = () => resolve(req.result);
    req.onerror = () => reject(req.error);
  });
}

// Resolves when the transaction has committed, rejects when it aborted: only then is it kept.
function committed(transaction) {
  return new Promise((resolve, reject) => {
    transaction.oncomplete = () => resolve();
    transaction.onabort = () =>
      reject(transaction.error ?? new DOMException('The transaction was aborted', 'AbortError'));
    transaction.onerror = (event) => event.preventDefault();
  });
}

async function hexDigest(bytes) {
  if (!bytes) return '';
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
}

// The digests that tell two states apart: a state is the same when both files hold the same bytes.
export async function digestsOf(effects, song) {
  const [effectsDigest, songDigest] = await Promise.all([hexDigest(effects), hexDigest(song)]);
  return { effectsDigest, songDigest };
}

export function sameState(a, b) {
  return a.effectsDigest === b.effectsDigest && a.songDigest === b.songDigest;
}

// "-2", "-3", ... for the second and later snapshot of a card within one second, as the desktop's
// store names them.
function freeStamp(stamp, taken) {
  if (!taken.has(stamp)) return stamp;
  let sequence = 2;
  while (taken.has(`${stamp}-${sequence}`)) sequence++;
  return `${stamp}-${sequence}`;
}

export class HistoryStore {
  #db;

  constructor(db) {
    this.#db = db;
  }

  // The store, or a StorageProblem when the browser keeps no storage for this page (a private
  // window, storage turned off, a file the browser opens without an origin of its own).
  static async open() {
    try {
      if (!globalThis.indexedDB) throw new StorageProblem('unavailable', '');
      const opening = indexedDB.open(DATABASE, VERSION);
      opening.onupgradeneeded = () => {
        const db = opening.result;
        const snapshots = db.createObjectStore(SNAPSHOTS, { keyPath: 'id', autoIncrement: true });
        snapshots.createIndex('card', 'card');
        db.createObjectStore(FILES, { keyPath: 'id' });
      };
      const db = await request(opening);
      // Another tab of the page with a newer layout asks for the database: give way to it.
      db.onversionchange = () => db.close();
      return new HistoryStore(db);
    } catch (error) {
      throw problemOf(error);
    }
  }

  // Asks the browser to keep the storage when space runs short: true, false, or null when the
  // browser cannot be asked.
  static async persist() {
    try {
      if (!navigator.storage?.persist) return null;
      return (await navigator.storage.persisted()) || (await navigator.storage.persist());
    } catch {
      return null;
    }
  }

  async #run(mode, work) {
    try {
      const transaction = this.#db.transaction([SNAPSHOTS, FILES], mode);
      const done = committed(transaction);
      const result = await work(transaction.objectStore(SNAPSHOTS), transaction.objectStore(FILES));
      await done;
      return result;
    } catch (error) {
      throw problemOf(error);
    }
  }

  // Every description, oldest first by the true time.
  async list() {
    const all = await this.#run('readonly', (snapshots) => request(snapshots.getAll()));
    return all.sort((a, b) => a.taken - b.taken || a.id - b.id);
  }

  async files(id) {
    return this.#run('readonly', (_, files) => request(files.get(id)));
  }

  // The files of several snapshots, read in one transaction: Map id -> { effects, song }.
  async filesOf(ids) {
    return this.#run('readonly', async (_, files) => {
      const found = await Promise.all(ids.map((id) => request(files.get(id))));
      return new Map(found.filter(Boolean).map((entry) => [entry.id, entry]));
    });
  }

  // Keeps a state of a card unless its newest snapshot holds the same bytes:
  // { outcome: 'saved' | 'unchanged', snapshot }. state: { card, cardFolder, taken, stamp, effects, song }.
  async take(state) {
    const digests = await digestsOf(state.effects, state.song);
    return this.#run('readwrite', async (snapshots, files) => {
      const ofCard = await request(snapshots.index('card').getAll(state.card));
      const newest = ofCard.reduce(
        (a, b) => (b.taken > a.taken || (b.taken === a.taken && b.id > a.id) ? b : a),
        ofCard[0],
      );
      if (newest && sameState(newest, digests)) return { outcome: 'unchanged', snapshot: newest };
      const snapshot = {
        card: state.card,
        stamp: freeStamp(state.stamp, new Set(ofCard.map((s) => s.stamp))),
        taken: state.taken,
        cardFolder: state.cardFolder ?? '',
        info: null,
        ...digests,
      };
      snapshot.id = await request(snapshots.add(snapshot));
      files.add({ id: snapshot.id, effects: state.effects, song: state.song ?? null });
      return { outcome: 'saved', snapshot };
    });
  }

  // Adds the snapshots of a history file in one transaction: all of them, or none when the storage
  // fails. A state already kept under its card is kept once. Returns { added, kept }.
  async addAll(states) {
    const withDigests = await Promise.all(
      states.map(async (state) => ({ ...state, ...(await digestsOf(state.effects, state.song)) })),
    );
    return this.#run('readwrite', async (snapshots, files) => {
      const existing = await request(snapshots.getAll());
      let added = 0;
      let kept = 0;
      for (const state of withDigests.sort((a, b) => a.taken - b.taken)) {
        const ofCard = existing.filter((s) => s.card === state.card);
        if (ofCard.some((s) => sameState(s, state))) {
          kept++;
          continue;
        }
        const snapshot = {
          card: state.card,
          stamp: freeStamp(state.stamp, new Set(ofCard.map((s) => s.stamp))),
          taken: state.taken,
          cardFolder: state.cardFolder ?? '',
          info: state.info ?? null,
          effectsDigest: state.effectsDigest,
          songDigest: state.songDigest,
        };
        snapshot.id = await request(snapshots.add(snapshot));
        files.add({ id: snapshot.id, effects: state.effects, song: state.song ?? null });
        existing.push(snapshot);
        added++;
      }
      return { added, kept };
    });
  }

  async delete(id) {
    await this.#run('readwrite', (snapshots, files) => {
      snapshots.delete(id);
      files.delete(id);
    });
  }
}
