// SPDX-License-Identifier: GPL-3.0-or-later
// Put Snapshot Back on the Card: writes a snapshot's effects file over the card's, where the browser
// lets the page write into the chosen card folder (a directory handle's createWritable writes aside
// and swaps the file in on close); elsewhere the caller offers the file as a download. Nothing but
// the card's Effects3.br1 is ever written.

const EFFECTS_BYTES = 33418;

function sameBytes(a, b) {
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
  return true;
}

async function mayWrite(handle) {
  try {
    const asked = { mode: 'readwrite' };
    if ((await handle.queryPermission?.(asked)) === 'granted') return true;
    return (await handle.requestPermission?.(asked)) === 'granted';
  } catch {
    return false;
  }
}

// effectsNode: the card's effects file as card-folder.js found it; bytes: the snapshot's effects
// file; keepPresent(bytes) keeps the card's present state as a snapshot and says whether it did.
// Returns { kind: 'written' | 'downloaded' | 'notKept' | 'readBack' | 'failed', reason }.
export async function putBack({ effectsNode, bytes, keepPresent }) {
  const handle = effectsNode?.handle;
  if (bytes.length !== EFFECTS_BYTES) return { kind: 'failed', reason: '' };
  if (!handle || typeof handle.createWritable !== 'function' || !(await mayWrite(handle)))
    return { kind: 'downloaded' };
  try {
    const present = new Uint8Array(await (await handle.getFile()).arrayBuffer());
    if (!(await keepPresent(present))) return { kind: 'notKept' };
    const writable = await handle.createWritable({ keepExistingData: false });
    try {
      await writable.write(bytes);
      await writable.close();
    } catch (error) {
      await writable.abort().catch(() => {});
      throw error;
    }
    const written = new Uint8Array(await (await handle.getFile()).arrayBuffer());
    return sameBytes(written, bytes) ? { kind: 'written' } : { kind: 'readBack' };
  } catch (error) {
    return { kind: 'failed', reason: error?.message ?? '' };
  }
}
