// SPDX-License-Identifier: GPL-3.0-or-later
// The history kept by the page: Take Snapshot into the browser's storage, each patch's versions, the
// history file in and out (and through sheetlark-snapshot), refused history files, storage that is
// refused or full, and Put Snapshot Back through a directory handle.
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { expect, test } from '@playwright/test';
import { strToU8, zipSync } from 'fflate';
import {
  cardCopy,
  openFolder,
  openPage,
  patchOffset,
  sampleEffects,
  sampleSong,
  setName,
  sheetRegion,
} from './support.js';

const historyList = (page) => page.getByRole('listbox', { name: 'History' });
const historyItems = (page) => historyList(page).getByRole('option');
const takeSnapshot = (page) => page.getByRole('button', { name: 'Take Snapshot' });
const historyStatus = (page) => page.locator('#history-status');
const historyAlert = (page) => page.locator('#history-alert');

function scratch() {
  return mkdtempSync(join(tmpdir(), 'sheetlark-history-test-'));
}

// The sample card with GT 001 renamed: each name is one state of the card.
function renamed(name) {
  return (bytes) => {
    setName(bytes, 0, 1, [...Buffer.from(name)]);
    return bytes;
  };
}

async function openCard(page, card) {
  await openFolder(page, card);
  await expect(page.locator('body')).toHaveAttribute('data-state', 'opened');
  await expect(page.locator('#status')).toContainText('BR0');
}

async function keptCount(page) {
  await page.getByRole('button', { name: 'Open Snapshot…' }).click();
  const count = await page.locator('#snapshot-choice option').count();
  await page.getByRole('button', { name: 'Close' }).click();
  return count;
}

// Three states of one card, each taken once: [folder of the card copy, ...].
async function takeThreeStates(page, folder) {
  const states = ['ALPHAONE', 'BRAVOTWO', 'CHARLIE3'];
  for (const name of states) {
    const { card } = cardCopy(folder, renamed(name));
    await openCard(page, card);
    await takeSnapshot(page).click();
    await expect(historyStatus(page)).toHaveText(/^Snapshot saved: Card\/\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d(-\d+)?$/);
  }
  return states;
}

test('a state taken twice is kept once, and the history of a patch lists its versions newest first across a reload', async ({
  page,
}) => {
  const folder = scratch();
  await openPage(page);
  await takeThreeStates(page, folder);
  await takeSnapshot(page).click();
  await expect(historyStatus(page)).toHaveText(/^Snapshot unchanged: Card\//);
  expect(await keptCount(page)).toBe(3);

  await expect(historyItems(page)).toHaveText([
    /^\d{4}-\d\d-\d\d \d\d:\d\d {2}Renamed BRAVOTWO -> CHARLIE3$/,
    /^\d{4}-\d\d-\d\d \d\d:\d\d {2}Renamed ALPHAONE -> BRAVOTWO$/,
    /^\d{4}-\d\d-\d\d \d\d:\d\d {2}First kept$/,
  ]);
  // A patch no state changed has only its first version.
  await page.getByRole('option', { name: /^002 / }).first().click();
  await expect(historyItems(page)).toHaveText([/First kept$/]);

  await page.reload();
  await expect(page.locator('body')).toHaveAttribute('data-state', 'ready');
  // The card changed since: the card now comes first, in the engine's words.
  const { card } = cardCopy(folder, renamed('DELTAFOR'));
  await openCard(page, card);
  await expect(historyItems(page)).toHaveText([
    'On the card now: Renamed CHARLIE3 -> DELTAFOR',
    /Renamed BRAVOTWO -> CHARLIE3$/,
    /Renamed ALPHAONE -> BRAVOTWO$/,
    /First kept$/,
  ]);

  // A version shows its own sheet with the changed line marked; the card now shows the card.
  await historyItems(page).nth(2).click();
  await expect(sheetRegion(page)).toContainText('BRAVOTWO');
  await expect(sheetRegion(page).locator('mark')).toHaveText([/BRAVOTWO/]);
  await expect(sheetRegion(page)).toContainText('(snapshot ');
  await historyItems(page).nth(0).click();
  await expect(sheetRegion(page)).toContainText('DELTAFOR');

  // Compare With Snapshot: the card against its newest snapshot, patch by patch.
  await page.getByRole('button', { name: 'Compare With Snapshot' }).click();
  await expect(page.getByRole('listbox', { name: 'Differing patches' }).getByRole('option')).toHaveText([/^GT 001/]);

  // Open Snapshot opens a kept snapshot as the open file, newest first in the list.
  await page.getByRole('button', { name: 'Open Snapshot…' }).click();
  await expect(page.locator('#snapshot-choice option')).toHaveText([/^Card, \d{4}-/, /^Card, /, /^Card, /]);
  await page.getByRole('button', { name: 'Open', exact: true }).click();
  await expect(page.locator('#status')).toContainText('(snapshot ');
  await expect(sheetRegion(page)).toContainText('CHARLIE3');

  // Delete Snapshot asks first, in the engine's words.
  await page.getByRole('button', { name: 'Open Snapshot…' }).click();
  page.once('dialog', (dialog) => {
    expect(dialog.message()).toMatch(
      /^Delete the snapshot of “Card” taken \d{4}-\d\d-\d\d \d\d:\d\d from this browser\? It cannot be brought back\.$/,
    );
    dialog.accept();
  });
  await page.getByRole('button', { name: 'Delete Snapshot…' }).click();
  await expect(page.locator('#snapshot-choice option')).toHaveCount(2);
  await page.getByRole('button', { name: 'Close' }).click();
  await expect(historyStatus(page)).toHaveText('Snapshot deleted.');
});

test('Snapshot each card I open is off until turned on, and is remembered', async ({ page }) => {
  const folder = scratch();
  await openPage(page);
  const choice = page.getByRole('checkbox', { name: 'Snapshot each card I open' });
  await openCard(page, cardCopy(folder).card);
  await expect(choice).not.toBeChecked();
  await expect(historyStatus(page)).toHaveText('');
  await choice.check();
  await page.reload();
  await expect(page.locator('body')).toHaveAttribute('data-state', 'ready');
  await openCard(page, cardCopy(folder).card);
  await expect(choice).toBeChecked();
  await expect(historyStatus(page)).toHaveText(/^Snapshot saved: Card\//);
});

test("a file that is no effects file is not taken, in the desktop's words", async ({ page }) => {
  const folder = scratch();
  const { card } = cardCopy(folder, (bytes) => bytes.subarray(0, 1000));
  await openPage(page);
  await openCard(page, card);
  await takeSnapshot(page).click();
  await expect(historyAlert(page)).toHaveText(
    "Snapshot failed: cannot take 'Effects3.br1': it holds 1000 bytes; an effects file holds 33418",
  );
  expect(await keptCount(page)).toBe(0);
});

async function saveHistory(page, folder) {
  const downloading = page.waitForEvent('download');
  await page.getByRole('button', { name: 'Save History As…' }).click();
  const download = await downloading;
  const path = join(folder, download.suggestedFilename());
  await download.saveAs(path);
  return path;
}

async function openHistory(page, path) {
  await page.locator('#history-input').setInputFiles(path);
}

test("the history file holds the store's layout, and opening it elsewhere keeps each state once", async ({
  page,
  browser,
}) => {
  const folder = scratch();
  await openPage(page);
  await takeThreeStates(page, folder);
  const zip = await saveHistory(page, folder);
  expect(zip).toMatch(/sheetlark-history-.*\.zip$/);
  const listing = execFileSync(
    'python3',
    ['-c', 'import sys, zipfile; print("\\n".join(zipfile.ZipFile(sys.argv[1]).namelist()))', zip],
    { encoding: 'utf8' },
  );
  const names = listing.trim().split('\n');
  expect(names).toHaveLength(9);
  for (const name of names)
    expect(name).toMatch(/^Card\/\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d(-\d+)?\/(Effects3\.br1|SONGINF2\.BR0|snapshot\.info)$/);
  const info = execFileSync(
    'python3',
    [
      '-c',
      'import sys, zipfile; z = zipfile.ZipFile(sys.argv[1]); print(z.read([n for n in z.namelist() if n.endswith("snapshot.info")][0]).decode(), end="")',
      zip,
    ],
    { encoding: 'utf8' },
  );
  expect(info).toMatch(/^taken-utc=\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z\ncard-folder=BR0\ncard=Card\n$/);

  // Another browser: the history arrives whole, and a second time adds nothing.
  const elsewhere = await (await browser.newContext()).newPage();
  await openPage(elsewhere);
  await openHistory(elsewhere, zip);
  await expect(elsewhere.locator('#history-status')).toHaveText('History opened: 3 snapshots added, 0 already kept.');
  await openHistory(elsewhere, zip);
  await expect(elsewhere.locator('#history-status')).toHaveText('History opened: 0 snapshots added, 3 already kept.');
  await openCard(elsewhere, cardCopy(folder, renamed('CHARLIE3')).card);
  await expect(historyItems(elsewhere)).toHaveText([
    /Renamed BRAVOTWO -> CHARLIE3$/,
    /Renamed ALPHAONE -> BRAVOTWO$/,
    /First kept$/,
  ]);
});

// sheetlark-snapshot's import and export, once the desktop has them.
function snapshotTool(...args) {
  return spawnSync(
    process.env.SHEETLARK_SNAPSHOT ?? process.env.SHEETLARK_PRINT.replace(/sheetlark-print$/, 'sheetlark-snapshot'),
    args,
    { encoding: 'utf8' },
  );
}
const desktopMovesHistories = () => /\bimport\b/.test(snapshotTool('--help').stdout ?? '');

test('a history moves from the page to sheetlark-snapshot and back with its true times', async ({ page, browser }) => {
  test.skip(!desktopMovesHistories(), 'this sheetlark-snapshot has no import and export yet');
  const folder = scratch();
  const root = join(folder, 'store');
  await openPage(page);
  await takeThreeStates(page, folder);
  const zip = await saveHistory(page, folder);
  const imported = snapshotTool('import', '--root', root, zip);
  expect(imported.status, imported.stderr).toBe(0);
  const listed = snapshotTool('--list', '--root', root);
  expect(listed.status, listed.stderr).toBe(0);
  const stamps = readdirSync(join(root, 'Card'))
    .filter((name) => !name.startsWith('.'))
    .sort();
  expect(stamps).toHaveLength(3);
  for (const stamp of stamps) {
    expect(listed.stdout).toContain(stamp);
    const info = readFileSync(join(root, 'Card', stamp, 'snapshot.info'), 'utf8');
    expect(info).toMatch(/^taken-utc=\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/m);
  }

  const back = join(folder, 'back.zip');
  const exported = snapshotTool('export', '--root', root, back);
  expect(exported.status, exported.stderr).toBe(0);
  const elsewhere = await (await browser.newContext()).newPage();
  await openPage(elsewhere);
  await openHistory(elsewhere, back);
  await expect(elsewhere.locator('#history-status')).toHaveText('History opened: 3 snapshots added, 0 already kept.');
  await openCard(elsewhere, cardCopy(folder, renamed('CHARLIE3')).card);
  await expect(historyItems(elsewhere)).toHaveText([
    /Renamed BRAVOTWO -> CHARLIE3$/,
    /Renamed ALPHAONE -> BRAVOTWO$/,
    /First kept$/,
  ]);
});

test('a hostile or damaged history file keeps nothing and says why', async ({ page }) => {
  const folder = scratch();
  const effects = new Uint8Array(readFileSync(sampleEffects));
  const song = new Uint8Array(readFileSync(sampleSong));
  const info = strToU8('taken-utc=2026-12-17T08:49:12.345Z\ncard-folder=BR0\n');
  const good = {
    'Card/2026-12-17_08-49-12/Effects3.br1': effects,
    'Card/2026-12-17_08-49-12/SONGINF2.BR0': song,
    'Card/2026-12-17_08-49-12/snapshot.info': info,
  };
  const whole = zipSync(good);
  const cases = [
    [
      'an entry that climbs out',
      { ...good, 'Card/2026-12-17_08-49-12/../../evil/Effects3.br1': effects },
      /would land outside the history/,
    ],
    [
      'an absolute name',
      { ...good, '/etc/Card/2026-12-17_08-49-12/Effects3.br1': effects },
      /would land outside the history/,
    ],
    // A link's data is the path it points to: no effects file.
    [
      'a link',
      { 'Card/2026-12-17_08-49-13/Effects3.br1': [strToU8('/etc/passwd'), { os: 3, attrs: 0o120777 << 16 }], ...good },
      /holds 11 bytes; an effects file holds 33418/,
    ],
    [
      'a file of the wrong size',
      { ...good, 'Card/2026-12-17_08-49-13/Effects3.br1': effects.subarray(0, 1000) },
      /holds 1000 bytes/,
    ],
    [
      'a file that is no part of a snapshot',
      { ...good, 'Card/2026-12-17_08-49-12/notes.txt': strToU8('hi') },
      /is no file of a snapshot/,
    ],
    ['a truncated archive', whole.subarray(0, whole.length - 100), /is damaged or is no zip file/],
    ['no zip at all', strToU8('PK but not really'), /is damaged or is no zip file/],
  ];
  await openPage(page);
  for (const [what, entries, reason] of cases) {
    const path = join(folder, `${what.replaceAll(' ', '-')}.zip`);
    writeFileSync(path, entries instanceof Uint8Array ? entries : zipSync(entries));
    await openHistory(page, path);
    await expect(historyAlert(page), what).toHaveText(reason);
    await expect(historyAlert(page), what).toContainText('Nothing of it was kept.');
    await page.evaluate(() => {
      document.getElementById('history-alert').textContent = '';
    });
  }
  expect(await keptCount(page)).toBe(0);
  // The good part alone opens.
  const path = join(folder, 'good.zip');
  writeFileSync(path, whole);
  await openHistory(page, path);
  await expect(historyStatus(page)).toHaveText('History opened: 1 snapshot added, 0 already kept.');
});

test('storage the browser refuses leaves every other command working', async ({ page }) => {
  await page.addInitScript(() => {
    Object.defineProperty(window, 'indexedDB', {
      get() {
        throw new DOMException('The operation is insecure.', 'SecurityError');
      },
    });
  });
  await openPage(page);
  await expect(page.locator('#storage-note')).toHaveText(
    /^This browser keeps no history for this page \(The operation is insecure\): /,
  );
  await openCard(page, cardCopy(scratch()).card);
  await expect(sheetRegion(page)).toContainText('Patch: GT01:');
  await expect(takeSnapshot(page)).toBeDisabled();
});

test('a full storage keeps no part of the snapshot and says so', async ({ page }) => {
  await page.addInitScript(() => {
    const add = IDBObjectStore.prototype.add;
    IDBObjectStore.prototype.add = function full(...args) {
      if (window.storageFull) throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      return add.apply(this, args);
    };
  });
  await openPage(page);
  await openCard(page, cardCopy(scratch()).card);
  await page.evaluate(() => {
    window.storageFull = true;
  });
  await takeSnapshot(page).click();
  await expect(historyAlert(page)).toHaveText(/^Snapshot failed: the browser's storage for this page is full\./);
  await page.evaluate(() => {
    window.storageFull = false;
  });
  expect(await keptCount(page)).toBe(0);
  await page.getByRole('option', { name: /^002 / }).first().click();
  await expect(sheetRegion(page)).toContainText('Patch: GT02:');
});

test("Put Snapshot Back writes exactly the snapshot's bytes through the folder handle and keeps the state before", async ({
  page,
}) => {
  const first = [...readFileSync(sampleEffects)];
  const second = [...first];
  const name = [...Buffer.from('CHANGED!')];
  for (let i = 0; i < 8; i++) second[patchOffset(0, 1) + 2 * i] = name[i];
  // The card lives in the origin's private file system, which lets the page write as a card folder
  // would. A page opened from a file has no such system: the page is served at an address of its own.
  await page.route('https://sheetlark.test/', (route) =>
    route.fulfill({ path: process.env.SHEETLARK_WEB_PAGE, contentType: 'text/html' }),
  );
  await page.goto('https://sheetlark.test/');
  await expect(page.locator('body')).toHaveAttribute('data-state', 'ready');
  const pick = async (bytes) => {
    await page.evaluate(
      async ([effects, song]) => {
        const root = await navigator.storage.getDirectory();
        const card = await root.getDirectoryHandle('CARD', { create: true });
        const br0 = await (
          await card.getDirectoryHandle('ROLAND', { create: true })
        ).getDirectoryHandle('BR0', { create: true });
        for (const [fileName, content] of [
          ['Effects3.br1', effects],
          ['SONGINF2.BR0', song],
        ]) {
          const writable = await (await br0.getFileHandle(fileName, { create: true })).createWritable();
          await writable.write(new Uint8Array(content));
          await writable.close();
        }
        window.showDirectoryPicker = async () => card;
      },
      [bytes, [...readFileSync(sampleSong)]],
    );
    await page.getByRole('button', { name: 'Open Card Folder' }).click();
    await expect(page.locator('#status')).toContainText('BR0');
  };
  await pick(first);
  await takeSnapshot(page).click();
  await expect(historyStatus(page)).toHaveText(/^Snapshot saved: CARD\//);
  await pick(second);
  await expect(historyItems(page)).toHaveText([/^On the card now: Renamed .* -> CHANGED!$/, /First kept$/]);
  await historyItems(page).nth(1).click();
  page.once('dialog', (dialog) => dialog.accept());
  await page.getByRole('button', { name: 'Put Snapshot Back on the Card' }).click();
  await expect(historyStatus(page)).toHaveText(/^The card's Effects3\.br1 now holds the snapshot taken /);
  const written = await page.evaluate(async () => {
    const root = await navigator.storage.getDirectory();
    const br0 = await (
      await (await root.getDirectoryHandle('CARD')).getDirectoryHandle('ROLAND')
    ).getDirectoryHandle('BR0');
    return [...new Uint8Array(await (await (await br0.getFileHandle('Effects3.br1')).getFile()).arrayBuffer())];
  });
  expect(written).toEqual(first);
  // The state before is kept: two snapshots, the changed one the newest.
  expect(await keptCount(page)).toBe(2);
});
