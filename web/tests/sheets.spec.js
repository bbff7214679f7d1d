// SPDX-License-Identifier: GPL-3.0-or-later
// The page's sheets and list rows are the printer's, for every patch of the sample card and for the
// cases that strain the text: an unknown algorithm and 8-bit names.
import { copyFileSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { expect, test } from '@playwright/test';
import {
  BANKS,
  cardCopy,
  openFolder,
  openPage,
  openSampleCard,
  printedSheets,
  printer,
  sampleCard,
  sampleEffects,
  sampleSong,
  setName,
  setWord,
  sheetRegion,
  sheetText,
} from './support.js';

async function saveSheets(page, formatLabel) {
  await page.getByLabel('Format', { exact: true }).selectOption({ label: formatLabel });
  const [download] = await Promise.all([
    page.waitForEvent('download'),
    page.getByRole('button', { name: 'Save Sheets As…' }).click(),
  ]);
  return readFileSync(await download.path(), 'utf8');
}

test('every list row and every sheet, reached with the arrow keys, is what the printer writes', async ({ page }) => {
  await openSampleCard(page);
  const rows = printer('--list', sampleEffects).split('\n').filter(Boolean);
  const sheets = printedSheets(sampleEffects);
  let index = 0;
  for (const { caption, patches } of BANKS) {
    await page.getByRole('tab', { name: caption, exact: true }).click();
    const list = page.getByRole('listbox', { name: `${caption} patches` });
    const shownRows = await list.getByRole('option').allTextContents();
    expect(shownRows.map((row) => `${caption} ${row}`)).toEqual(rows.slice(index, index + patches));
    await list.focus();
    await page.keyboard.press('Home');
    for (let patch = 1; patch <= patches; patch++) {
      if (patch > 1) await page.keyboard.press('ArrowDown');
      expect(await sheetText(page), `${caption} ${patch}`).toBe(sheets[index + patch - 1]);
    }
    await expect(list.getByRole('option', { selected: true })).toHaveText(shownRows[patches - 1]);
    index += patches;
  }
  expect(index).toBe(sheets.length);
});

test('a load shows the first patch; Home, End and the tabs move as in the window', async ({ page }) => {
  await openSampleCard(page);
  expect(await sheetText(page)).toBe(printer('--bank', 'GT', '--patch', '1', sampleEffects));
  const list = page.getByRole('listbox', { name: 'GT patches' });
  await list.focus();
  await page.keyboard.press('End');
  expect(await sheetText(page)).toBe(printer('--bank', 'GT', '--patch', '80', sampleEffects));
  await page.getByRole('tab', { name: 'MC', exact: true }).focus();
  await page.keyboard.press('ArrowRight');
  await expect(page.getByRole('tab', { name: 'LN', exact: true })).toHaveAttribute('aria-selected', 'true');
  expect(await sheetText(page)).toBe(printer('--bank', 'LN', '--patch', '1', sampleEffects));
});

test('an unknown algorithm and 8-bit names read as the printer reads them', async ({ page }, testInfo) => {
  // 0xC4 0xE9 (Latin-1), 0x80 (the euro sign), 0x81 (unassigned), 0x07 (a control character)
  const { card, effects } = cardCopy(testInfo.outputPath('card'), (bytes) => {
    setName(bytes, 0, 3, [0xc4, 0xe9, 0x80, 0x81, 0x07, 0x41, 0x42, 0x43]);
    setWord(bytes, 0, 4, 12, 7);
    setName(bytes, 4, 2, [0x4d, 0x00, 0x58]); // a zero inside the name ends it
    return bytes;
  });
  await openPage(page);
  await openFolder(page, card);
  await expect(page.locator('body')).toHaveAttribute('data-state', 'opened');
  const rows = printer('--list', '--bank', 'GT', effects).split('\n');
  await expect(page.getByRole('listbox', { name: 'GT patches' }).getByRole('option').nth(2)).toHaveText(
    rows[2].slice('GT '.length),
  );
  for (const [bank, patch] of [
    ['GT', 3],
    ['GT', 4],
    ['MTK', 2],
  ]) {
    await page.getByRole('tab', { name: bank, exact: true }).click();
    await page
      .getByRole('listbox', { name: `${bank} patches` })
      .getByRole('option')
      .nth(patch - 1)
      .click();
    expect(await sheetText(page), `${bank} ${patch}`).toBe(printer('--bank', bank, '--patch', String(patch), effects));
    if (patch === 4) expect(await sheetText(page)).toContain('ERROR: Unknown algorith [7].');
  }
  expect(await sheetText(page)).toContain('Patch: MT02:M\n');
});

test('Copy, and Ctrl+C in a patch list, put exactly the sheet on the clipboard and say which, visibly', async ({
  page,
  context,
}) => {
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  await openSampleCard(page);
  const rows = printer('--list', sampleEffects).split('\n');
  const copiedNote = page.locator('#announcer');
  const cases = [
    ['GT', 6, async () => page.getByRole('button', { name: 'Copy', exact: true }).click()],
    ['MC', 3, async () => page.keyboard.press('Control+C')],
  ];
  for (const [bank, patch, copy] of cases) {
    await page.evaluate(() => navigator.clipboard.writeText(''));
    await page.getByRole('tab', { name: bank, exact: true }).click();
    const list = page.getByRole('listbox', { name: `${bank} patches` });
    await list
      .getByRole('option')
      .nth(patch - 1)
      .click();
    await expect(list).toBeFocused();
    await copy();
    const printed = printer('--bank', bank, '--patch', String(patch), sampleEffects);
    await expect.poll(() => page.evaluate(() => navigator.clipboard.readText())).toBe(printed);
    expect(printed).toBe(await sheetText(page));
    // "GT 006  NAME" in the list: "Copied GT 006 NAME"
    const row = rows.find((r) => r.startsWith(`${bank} ${String(patch).padStart(3, '0')}  `));
    await expect(copiedNote).toHaveText(`Copied ${row.replace(/ {2}/, ' ').trimEnd()}`);
    await expect(copiedNote).toHaveRole('status');
    await expect(copiedNote).toBeVisible();
  }
});

test("a missing or short song file gives the printer's Song line, in the sheet, JSON and CSV", async ({
  page,
}, testInfo) => {
  const song = readFileSync(sampleSong);
  const cases = [
    ['missing song', null],
    ['short song', song.subarray(0, 52)], // the head and the song name's first 4 bytes
  ];
  await openPage(page);
  for (const [name, songBytes] of cases) {
    const { card, effects, song: songPath } = cardCopy(testInfo.outputPath(name));
    if (songBytes) writeFileSync(songPath, songBytes);
    else rmSync(songPath);
    await openFolder(page, card);
    await expect(page.locator('#status')).toHaveText('Effects3.br1 in BR0');
    expect(await sheetText(page), name).toBe(printer('--bank', 'GT', '--patch', '1', effects));
    for (const [label, format] of [
      ['JSON (.json)', 'json'],
      ['CSV (.csv)', 'csv'],
    ]) {
      expect(await saveSheets(page, label), `${name}, ${format}`).toBe(
        printer('--format', format, '--bank', 'GT', '--patch', '1', effects),
      );
    }
  }
  expect(
    printer('--bank', 'GT', '--patch', '1', testInfo.outputPath('short song/Card/ROLAND/BR0/Effects3.br1')),
  ).toContain('\nSong: LARK    \n');
});

test('files opened without their folder leave the Folder line empty and say why', async ({ page }, testInfo) => {
  const { effects, song } = cardCopy(testInfo.outputPath('files'));
  await openPage(page);
  await page.locator('#files-input').setInputFiles([effects, song]);
  await expect(page.locator('body')).toHaveAttribute('data-state', 'opened');
  const printed = printer('--bank', 'GT', '--patch', '1', sampleEffects);
  expect(await sheetText(page)).toBe(printed.replace('\nFolder: BR0\n', '\nFolder: \n'));
  await expect(page.locator('#status')).toContainText('Folder not known');
  await expect(sheetRegion(page)).toContainText('Song: LARKSONG');
});

test('bad input: a plain message, and the open file stays', async ({ page }, testInfo) => {
  await openSampleCard(page);
  const alert = page.getByRole('alert');
  // GT 005 shown: a file that opened would show GT 001 instead.
  await page.getByRole('listbox', { name: 'GT patches' }).getByRole('option').nth(4).click();
  const before = await sheetText(page);
  expect(before).toBe(printer('--bank', 'GT', '--patch', '5', sampleEffects));

  const noEffects = testInfo.outputPath('NoEffects');
  cardCopy(noEffects); // a card folder with ROLAND/BR0 ...
  rmSync(`${noEffects}/Card/ROLAND/BR0/Effects3.br1`); // ... that lacks the effects file
  await openFolder(page, `${noEffects}/Card`);
  await expect(alert).toHaveText(
    'No effects file (Effects3.br1) in the folder “Card” or below it. The open file stays as it was.',
  );
  expect(await sheetText(page)).toBe(before);

  await page.locator('#files-input').setInputFiles(`${noEffects}/Card/ROLAND/BR0/SONGINF2.BR0`);
  await expect(alert).toHaveText(
    'None of the chosen files is an effects file (Effects3.br1). The open file stays as it was.',
  );
  expect(await sheetText(page)).toBe(before);

  // A file the browser cannot read (it went away, or the card was pulled out while reading).
  await page.evaluate(() => {
    const read = Blob.prototype.arrayBuffer;
    Blob.prototype.arrayBuffer = function () {
      Blob.prototype.arrayBuffer = read;
      return Promise.reject(new DOMException('The requested file could not be read.', 'NotReadableError'));
    };
  });
  await openFolder(page, sampleCard);
  await expect(alert).toHaveText(
    'Cannot read “Effects3.br1”: The requested file could not be read. The open file stays as it was.',
  );
  expect(await sheetText(page)).toBe(before);

  // An empty, a short, a long and a huge file are shown as the window shows them, with words that
  // give both byte counts; of the huge one only the head is read.
  await page.evaluate(() => {
    window.bytesRead = [];
    const read = Blob.prototype.arrayBuffer;
    Blob.prototype.arrayBuffer = function () {
      window.bytesRead.push(this.size);
      return read.call(this);
    };
  });
  for (const size of [0, 1000, 40000, 10 * 1024 * 1024]) {
    const { card, effects } = cardCopy(testInfo.outputPath(`size-${size}`), (bytes) => {
      const resized = new Uint8Array(size);
      resized.set(bytes.subarray(0, Math.min(size, bytes.length)));
      return resized;
    });
    await page.evaluate(() => {
      window.bytesRead = [];
    });
    await openFolder(page, card);
    await expect(alert).toHaveText(
      `This is not a Micro BR effects file: it holds ${size} bytes, and the recorder's` +
        ' holds 33418. The sheets show its bytes as if it were one.',
    );
    expect(await sheetText(page), `${size} bytes`).toBe(printer('--bank', 'GT', '--patch', '1', effects));
    expect(Math.max(...(await page.evaluate(() => window.bytesRead)))).toBeLessThanOrEqual(33418);
  }
});

test('a card folder is found in any letter case, below the chosen folder', async ({ page }, testInfo) => {
  const deep = testInfo.outputPath('Backups/2024/br0copy');
  mkdirSync(deep, { recursive: true });
  copyFileSync(sampleEffects, `${deep}/EFFECTS3.BR1`);
  await openPage(page);
  await openFolder(page, testInfo.outputPath('Backups'));
  await expect(page.locator('body')).toHaveAttribute('data-state', 'opened');
  await expect(sheetRegion(page)).toContainText('Folder: br0copy\n');
  await expect(page.locator('#status')).toHaveText('EFFECTS3.BR1 in br0copy');
});

test('files dropped on the page open as chosen files do', async ({ page }) => {
  await openPage(page);
  const files = [
    [sampleEffects, 'EFFECTS3.BR1'],
    [sampleSong, 'SONGINF2.BR0'],
  ].map(([path, name]) => ({ name, bytes: [...readFileSync(path)] }));
  await page.evaluate((dropped) => {
    const transfer = new DataTransfer();
    for (const { name, bytes } of dropped) transfer.items.add(new File([new Uint8Array(bytes)], name));
    document.body.dispatchEvent(new DragEvent('dragover', { dataTransfer: transfer, bubbles: true, cancelable: true }));
    document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, files);
  await expect(page.locator('body')).toHaveAttribute('data-state', 'opened');
  const printed = printer('--bank', 'GT', '--patch', '1', sampleEffects);
  expect(await sheetText(page)).toBe(printed.replace('\nFolder: BR0\n', '\nFolder: \n'));
  await expect(page.locator('#drop-hint')).toBeHidden();
});
