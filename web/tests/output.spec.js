// SPDX-License-Identifier: GPL-3.0-or-later
// Save Sheets As writes the printer's text, JSON or CSV; Print lays out one sheet per page, headed as the window's
// printout is.
import { readFileSync } from 'node:fs';
import { expect, test } from '@playwright/test';
import { dayChanged, openSampleCard, printer, sampleEffects } from './support.js';

// Proposed names say which card and when: the folder, the song, the day the file was last changed.
const card = () => `BR0-LARKSONG-${dayChanged(sampleEffects)}`;

test("Save Sheets As downloads the printer's text of this patch, this bank or all", async ({ page }) => {
  await openSampleCard(page);
  await page.getByRole('tab', { name: 'LN', exact: true }).click();
  await page.getByRole('listbox', { name: 'LN patches' }).getByRole('option').nth(3).click();
  const cases = [
    ['This patch', ['--bank', 'LN', '--patch', '4'], `${card()}-LN04.txt`],
    ['This bank', ['--bank', 'LN'], `${card()}-LN.txt`],
    ['All patches', [], `${card()}.txt`],
  ];
  for (const [scope, args, fileName] of cases) {
    await page.getByLabel('Sheets', { exact: true }).selectOption({ label: scope });
    const [download] = await Promise.all([
      page.waitForEvent('download'),
      page.getByRole('button', { name: 'Save Sheets As…' }).click(),
    ]);
    expect(download.suggestedFilename()).toBe(fileName);
    expect(readFileSync(await download.path(), 'utf8'), scope).toBe(printer(...args, sampleEffects));
  }
});

test("Save Sheets As downloads the printer's JSON and CSV of the chosen sheets", async ({ page }) => {
  await openSampleCard(page);
  await page.getByRole('tab', { name: 'MC', exact: true }).click();
  await page.getByRole('listbox', { name: 'MC patches' }).getByRole('option').nth(1).click();
  const cases = [
    ['JSON (.json)', 'json', 'This patch', ['--bank', 'MC', '--patch', '2'], `${card()}-MC02.json`],
    ['CSV (.csv)', 'csv', 'This bank', ['--bank', 'MC'], `${card()}-MC.csv`],
    ['JSON (.json)', 'json', 'All patches', [], `${card()}.json`],
    ['CSV (.csv)', 'csv', 'All patches', [], `${card()}.csv`],
  ];
  for (const [label, format, scope, args, fileName] of cases) {
    await page.getByLabel('Format', { exact: true }).selectOption({ label });
    await page.getByLabel('Sheets', { exact: true }).selectOption({ label: scope });
    const [download] = await Promise.all([
      page.waitForEvent('download'),
      page.getByRole('button', { name: 'Save Sheets As…' }).click(),
    ]);
    expect(download.suggestedFilename()).toBe(fileName);
    expect(readFileSync(await download.path(), 'utf8'), `${format}, ${scope}`).toBe(
      printer('--format', format, ...args, sampleEffects),
    );
  }
});

test('Print lays out the chosen sheets one to a page with the page header', async ({ page }) => {
  await openSampleCard(page);
  await page.evaluate(() => {
    window.print = () => {
      document.body.dataset.printed = 'yes';
    };
  });
  await page.getByRole('tab', { name: 'MC', exact: true }).click();
  await page.getByLabel('Sheets', { exact: true }).selectOption({ label: 'This bank' });
  await page.getByRole('button', { name: 'Print…' }).click();
  await expect(page.locator('body')).toHaveAttribute('data-printed', 'yes');
  const pages = page.locator('#print-pages .print-page');
  await expect(pages).toHaveCount(20);
  const sheets = printer('--bank', 'MC', sampleEffects).split('\f\n');
  const shown = await pages.evaluateAll((sections) =>
    sections.map((section) => ({
      header: [...section.querySelectorAll('header span')].map((span) => span.textContent),
      text: `${section.querySelector('pre').textContent}\n`,
    })),
  );
  shown.forEach(({ header, text }, index) => {
    expect(header).toEqual(['BR0/Effects3.br1', `page ${index + 1} of 20`]);
    expect(text).toBe(sheets[index]);
  });
  await page.emulateMedia({ media: 'print' });
  await expect(page.locator('#workspace')).toBeHidden();
  const pdf = await page.pdf({ format: 'A4' });
  expect(pdf.toString('latin1').match(/\/Type\s*\/Page[^s]/g)).toHaveLength(20);
});

test('Print in the compact layout puts several whole sheets on a page and names the PDF by card and day', async ({
  page,
}) => {
  await openSampleCard(page);
  await page.evaluate(() => {
    window.print = () => {
      document.body.dataset.printedAs = document.title;
    };
  });
  await page.getByLabel('Sheets', { exact: true }).selectOption({ label: 'All patches' });
  await page.getByRole('checkbox', { name: 'Compact layout' }).check();
  await page.getByRole('button', { name: 'Print…' }).click();
  // Save as PDF proposes the title as the file's name.
  await expect(page.locator('body')).toHaveAttribute('data-printed-as', card());
  const pages = page.locator('#print-pages .print-page');
  const count = await pages.count();
  expect(count).toBeLessThanOrEqual(40);
  // Read column by column, the pages hold every sheet's lines in order; each sheet after the first
  // in a column is a block of its own after a blank line, set apart by a rule in print.
  const columns = await pages.evaluateAll((sections) =>
    sections.flatMap((section) =>
      [...section.querySelectorAll('.print-column')].map((column) =>
        [...column.querySelectorAll('pre')].map((sheet) => sheet.textContent),
      ),
    ),
  );
  const withoutBlankLines = (text) => text.split('\n').filter((line) => line !== '');
  expect(withoutBlankLines(columns.flat().join('\n'))).toEqual(
    withoutBlankLines(printer(sampleEffects).replaceAll('\f', '')),
  );
  for (const column of columns) {
    column.slice(1).forEach((block, index) => {
      expect(block.startsWith('Patch: ')).toBe(true);
      expect(column[index].endsWith('\n')).toBe(true);
    });
  }
  expect(columns.filter((column) => column.length > 1).length).toBeGreaterThan(count);
  await page.emulateMedia({ media: 'print' });
  expect(
    await pages
      .first()
      .locator('.print-column pre')
      .nth(1)
      .evaluate((e) => getComputedStyle(e).borderTopStyle),
  ).toBe('solid');
  // Nothing spills over: the PDF has as many pages as were laid out.
  const pdf = await page.pdf({ format: 'A4' });
  expect(pdf.toString('latin1').match(/\/Type\s*\/Page[^s]/g)).toHaveLength(count);
});

test("the browser's own Print command prints the shown sheet, as the Print button would", async ({ page }) => {
  await openSampleCard(page);
  await page.getByRole('listbox', { name: 'GT patches' }).getByRole('option').nth(2).click();
  // page.pdf() prints as the browser's menu does: beforeprint, then the print style.
  const pdf = await page.pdf({ format: 'A4' });
  expect(pdf.toString('latin1').match(/\/Type\s*\/Page[^s]/g)).toHaveLength(1);
  const pages = page.locator('#print-pages .print-page');
  await expect(pages).toHaveCount(1);
  expect(`${await pages.locator('pre').textContent()}\n`).toBe(printer('--bank', 'GT', '--patch', '3', sampleEffects));
});
