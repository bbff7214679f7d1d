// SPDX-License-Identifier: GPL-3.0-or-later
// Find and compare give the printer's --find and --diff answers.
import { expect, test } from '@playwright/test';
import {
  cardCopy,
  openSampleCard,
  patchOffset,
  printer,
  sampleEffects,
  setName,
  setWord,
  sheetText,
} from './support.js';

// --find prints each patch's captioned row, then its matching lines indented by two blanks.
function printedFinds(text) {
  const found = [];
  for (const line of printer('--find', text, sampleEffects).split('\n').filter(Boolean)) {
    if (line.startsWith('  ')) {
      found.at(-1).lines.push(line.trim());
    } else {
      found.push({ row: line, lines: [] });
    }
  }
  return found;
}

// "6 patches, 9 lines", as the window's find bar counts.
function countWords(found) {
  const lines = found.reduce((sum, { lines: matched }) => sum + matched.length, 0);
  const counted = (count, one, more) => `${count} ${count === 1 ? one : more}`;
  return `${counted(found.length, 'patch', 'patches')}, ${counted(lines, 'line', 'lines')}`;
}

test("the find results are the printer's matches in bank and patch order, each leading to its sheet", async ({
  page,
}) => {
  await openSampleCard(page);
  const field = page.getByRole('searchbox', { name: 'Find' });
  await page.keyboard.press('Control+F');
  await expect(field).toBeFocused();
  // "a" matches several lines of most sheets; "Delay Time: 3" after it takes the extra lines away.
  for (const text of ['chorus', 'CLEAN', 'a', 'Delay Time: 3', 'no such text']) {
    await field.fill(text);
    const results = page.getByRole('listbox', { name: 'Find results' }).getByRole('option');
    const expected = printedFinds(text);
    await expect(results).toHaveCount(expected.length);
    const shown = await results.evaluateAll((options) =>
      options.map((option) => ({
        row: option.querySelector('.found-row').textContent,
        lines: [...option.querySelectorAll('.found-line')].map((line) => line.textContent),
      })),
    );
    expect(shown, text).toEqual(expected);
    await expect(page.locator('#find-message')).toHaveText(
      expected.length === 0 ? 'No patch holds it.' : countWords(expected),
    );
  }
  expect(countWords(printedFinds('a'))).toMatch(/^\d+ patches, \d+ lines$/);

  await field.fill('chorus');
  // Tab goes from the field to the results, shown just below it, before the lists and the sheet.
  await page.keyboard.press('Tab');
  await expect(page.getByRole('listbox', { name: 'Find results' })).toBeFocused();
  await field.focus();
  const last = printedFinds('chorus').at(-1).row; // "EX 004  ..."
  await page.getByRole('listbox', { name: 'Find results' }).getByRole('option').last().click();
  const [caption, number] = last.split(' ');
  expect(await sheetText(page)).toBe(printer('--bank', caption, '--patch', String(Number(number)), sampleEffects));

  // "/" goes to the field from anywhere but a text field; after typing, Enter takes the first result.
  await page.getByRole('region', { name: 'Patch sheet' }).focus();
  await page.keyboard.press('/');
  await expect(field).toBeFocused();
  await page.keyboard.type('CHORUS');
  await page.keyboard.press('Enter');
  const first = printedFinds('chorus')[0].row.split(' ');
  expect(await sheetText(page)).toBe(printer('--bank', first[0], '--patch', String(Number(first[1])), sampleEffects));
});

test('comparing with a second file gives the --diff text, marks the differences and can show only them', async ({
  page,
  context,
}, testInfo) => {
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  // GT 002 of the second file: another preamp volume (word 18).
  const other = cardCopy(testInfo.outputPath('other'), (bytes) => {
    const volume = bytes.readInt16LE(patchOffset(0, 2) + 2 * 18);
    setWord(bytes, 0, 2, 18, volume + 7);
    return bytes;
  });
  await openSampleCard(page);
  await page.getByRole('listbox', { name: 'GT patches' }).getByRole('option').nth(1).click();
  await page.getByRole('button', { name: 'Compare', exact: true }).click();
  const table = page.locator('#comparison');
  // the same patch of this file: nothing differs
  await expect(page.locator('#compare-message')).toHaveText('The two sheets do not differ.');
  await expect(page.getByRole('button', { name: 'Copy Comparison' })).toBeDisabled();

  // A second file that is no effects file is a problem said in the alert; a good one takes it away.
  await page.locator('#other-file-input').setInputFiles([other.song]);
  await expect(page.getByRole('alert')).toHaveText(
    'None of the chosen files is an effects file (Effects3.br1). The open file stays as it was.',
  );
  await page.locator('#other-file-input').setInputFiles([other.effects, other.song]);
  await expect(page.locator('#compare-alert')).toHaveText('');
  const diff = printer('--diff', sampleEffects, other.effects, '--bank', 'GT', '--patch', '2');
  expect(diff).toContain('-   Volume: ');
  await expect(table.locator('tbody tr:not(.same)')).not.toHaveCount(0);
  const secondRow = printer('--list', '--bank', 'GT', other.effects).split('\n')[1];
  await expect(page.locator('#comparison-second')).toHaveText(`${secondRow} (Effects3.br1, other file)`);
  await expect(table.locator('tbody tr.changed td.mark').first()).toHaveText('≠changed');
  await page.getByRole('button', { name: 'Copy Comparison' }).click();
  expect(await page.evaluate(() => navigator.clipboard.readText())).toBe(diff);

  // Every changed row holds a "- " and a "+ " line of the --diff text.
  const changed = await table
    .locator('tbody tr.changed')
    .evaluateAll((rows) => rows.map((row) => [row.cells[1].textContent, row.cells[2].textContent]));
  for (const [first, second] of changed) {
    expect(diff).toContain(`- ${first}\n`);
    expect(diff).toContain(`+ ${second}\n`);
  }
  const allRows = await table.locator('tbody tr').count();
  await page.getByRole('checkbox', { name: 'Only differences' }).check();
  await expect(table.locator('tbody tr:visible')).toHaveCount(changed.length);
  expect(changed.length).toBeLessThan(allRows);
  // Among only the differences, a parameter's row names its block: "Preamp Volume: 70".
  const volume = changed.find(([first]) => first.trim().startsWith('Volume: '));
  await expect(table.locator('tbody tr.changed').filter({ hasText: 'Volume: ' }).locator('td.line')).toHaveText([
    `Preamp ${volume[0].trim()}`,
    `Preamp ${volume[1].trim()}`,
  ]);
  await page.getByRole('checkbox', { name: 'Only differences' }).uncheck();
  await expect(table.locator('tbody tr.changed').filter({ hasText: 'Volume: ' }).locator('td.line')).toHaveText(volume);

  // Two patches of the open file, GT 001 and GT 003, compare as --diff compares GT 001 of this file
  // with a file whose GT 001 holds GT 003's record; only the heading row and the new Patch line name
  // the patch the page chose.
  const moved = cardCopy(testInfo.outputPath('moved'), (bytes) => {
    bytes.copy(bytes, patchOffset(0, 1), patchOffset(0, 3), patchOffset(0, 3) + 256);
    return bytes;
  });
  await page.getByRole('button', { name: 'This File' }).click();
  await page.getByRole('listbox', { name: 'GT patches' }).getByRole('option').nth(0).click();
  const thirdRow = printer('--list', '--bank', 'GT', sampleEffects).split('\n')[2];
  await page.getByLabel('Patch', { exact: true }).selectOption({ label: thirdRow });
  await page.getByRole('button', { name: 'Copy Comparison' }).click();
  const movedDiff = printer('--diff', sampleEffects, moved.effects, '--bank', 'GT', '--patch', '1');
  expect(movedDiff.startsWith('GT 001  ')).toBe(true);
  const expected = movedDiff.replace(/^GT 001 {2}/, 'GT 003  ').replace('\n+ Patch: GT01:', '\n+ Patch: GT03:');
  expect(await page.evaluate(() => navigator.clipboard.readText())).toBe(expected);
});

test('a second file opens on the first differing patch, under the list of all that differ', async ({
  page,
}, testInfo) => {
  // GT 002's preamp volume (word 18) and MC 005's name differ in the second file.
  const other = cardCopy(testInfo.outputPath('other'), (bytes) => {
    setWord(bytes, 0, 2, 18, bytes.readInt16LE(patchOffset(0, 2) + 2 * 18) + 7);
    setName(bytes, 1, 5, [...Buffer.from('RENAMED')]);
    return bytes;
  });
  await openSampleCard(page);
  await page.getByRole('listbox', { name: 'GT patches' }).getByRole('option').nth(6).click();
  await page.getByRole('button', { name: 'Compare', exact: true }).click();
  await expect(page.getByRole('listbox', { name: 'Differing patches' })).toBeHidden();
  await page.locator('#other-file-input').setInputFiles([other.effects, other.song]);

  // The --diff text heads each differing patch with its row in the second file.
  const diff = printer('--diff', sampleEffects, other.effects);
  const rows = diff.split('\n').filter((line) => /^[A-Z]+ \d{3} {2}/.test(line));
  expect(rows).toHaveLength(2);
  const list = page.getByRole('listbox', { name: 'Differing patches' });
  const items = list.getByRole('option');
  await expect(items.locator('.differing-row')).toHaveText(rows);
  await expect(page.locator('#differing-count')).toHaveText('2 patches differ.');
  const volume = diff
    .split('\n')
    .filter((line) => line.includes('Volume: '))
    .map((line) => line.split(': ')[1]);
  await expect(items.first().locator('.differing-changes')).toHaveText(`Volume ${volume[0]} -> ${volume[1]}`);
  await expect(items.nth(1).locator('.differing-changes')).toContainText('RENAMED');

  // Open on the first, GT 002, on both sides.
  expect(await sheetText(page)).toBe(printer('--bank', 'GT', '--patch', '2', sampleEffects));
  await expect(items.first()).toHaveAttribute('aria-selected', 'true');
  await expect(page.locator('#comparison-second')).toHaveText(`${rows[0]} (Effects3.br1, other file)`);

  // The arrow keys go to the next differing patch at once.
  await list.focus();
  await page.keyboard.press('ArrowDown');
  expect(await sheetText(page)).toBe(printer('--bank', 'MC', '--patch', '5', sampleEffects));
  await expect(items.nth(1)).toHaveAttribute('aria-selected', 'true');
  await expect(page.locator('#comparison-second')).toHaveText(`${rows[1]} (Effects3.br1, other file)`);

  // A file that differs nowhere says so in words.
  const same = cardCopy(testInfo.outputPath('same'));
  await page.locator('#other-file-input').setInputFiles([same.effects]);
  await expect(page.locator('#differing-count')).toHaveText('No patch differs between the two files.');
  await expect(list).toBeHidden();
});
