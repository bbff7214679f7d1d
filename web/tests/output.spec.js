// SPDX-License-Identifier: GPL-3.0-or-later
// Save Sheets As writes the printer's text, JSON or CSV; Print lays out one sheet per page, headed as the window's
// printout is.
import { readFileSync } from 'node:fs';
import { expect, test } from '@playwright/test';
import { openSampleCard, printer, sampleEffects } from './support.js';

test('Save Sheets As downloads the printer\'s text of this patch, this bank or all', async ({ page }) => {
  await openSampleCard(page);
  await page.getByRole('tab', { name: 'LN', exact: true }).click();
  await page.getByRole('listbox', { name: 'LN patches' }).getByRole('option').nth(3).click();
  const cases = [
    ['This patch', ['--bank', 'LN', '--patch', '4'], 'BR0-LN04.txt'],
    ['This bank', ['--bank', 'LN'], 'BR0-LN.txt'],
    ['All patches', [], 'BR0.txt'],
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

test('Save Sheets As downloads the printer\'s JSON and CSV of the chosen sheets', async ({ page }) => {
  await openSampleCard(page);
  await page.getByRole('tab', { name: 'MC', exact: true }).click();
  await page.getByRole('listbox', { name: 'MC patches' }).getByRole('option').nth(1).click();
  const cases = [
    ['JSON (.json)', 'json', 'This patch', ['--bank', 'MC', '--patch', '2'], 'BR0-MC02.json'],
    ['CSV (.csv)', 'csv', 'This bank', ['--bank', 'MC'], 'BR0-MC.csv'],
    ['JSON (.json)', 'json', 'All patches', [], 'BR0.json'],
    ['CSV (.csv)', 'csv', 'All patches', [], 'BR0.csv'],
  ];
  for (const [label, format, scope, args, fileName] of cases) {
    await page.getByLabel('Format', { exact: true }).selectOption({ label });
    await page.getByLabel('Sheets', { exact: true }).selectOption({ label: scope });
    const [download] = await Promise.all([
      page.waitForEvent('download'),
      page.getByRole('button', { name: 'Save Sheets As…' }).click(),
    ]);
    expect(download.suggestedFilename()).toBe(fileName);
    expect(readFileSync(await download.path(), 'utf8'), `${format}, ${scope}`)
      .toBe(printer('--format', format, ...args, sampleEffects));
  }
});

test('Print lays out the chosen sheets one to a page with the page header', async ({ page }) => {
  await openSampleCard(page);
  await page.evaluate(() => { window.print = () => { document.body.dataset.printed = 'yes'; }; });
  await page.getByRole('tab', { name: 'MC', exact: true }).click();
  await page.getByLabel('Sheets', { exact: true }).selectOption({ label: 'This bank' });
  await page.getByRole('button', { name: 'Print…' }).click();
  await expect(page.locator('body')).toHaveAttribute('data-printed', 'yes');
  const pages = page.locator('#print-pages .print-page');
  await expect(pages).toHaveCount(20);
  const sheets = printer('--bank', 'MC', sampleEffects).split('\f\n');
  const shown = await pages.evaluateAll((sections) => sections.map((section) => ({
    header: [...section.querySelectorAll('header span')].map((span) => span.textContent),
    text: `${section.querySelector('pre').textContent}\n`,
  })));
  shown.forEach(({ header, text }, index) => {
    expect(header).toEqual(['BR0/Effects3.br1', `page ${index + 1} of 20`]);
    expect(text).toBe(sheets[index]);
  });
  await page.emulateMedia({ media: 'print' });
  await expect(page.locator('#workspace')).toBeHidden();
  const pdf = await page.pdf({ format: 'A4' });
  expect(pdf.toString('latin1').match(/\/Type\s*\/Page[^s]/g)).toHaveLength(20);
});

test('the browser\'s own Print command prints the shown sheet, as the Print button would', async ({ page }) => {
  await openSampleCard(page);
  await page.getByRole('listbox', { name: 'GT patches' }).getByRole('option').nth(2).click();
  // page.pdf() prints as the browser's menu does: beforeprint, then the print style.
  const pdf = await page.pdf({ format: 'A4' });
  expect(pdf.toString('latin1').match(/\/Type\s*\/Page[^s]/g)).toHaveLength(1);
  const pages = page.locator('#print-pages .print-page');
  await expect(pages).toHaveCount(1);
  expect(`${await pages.locator('pre').textContent()}\n`).toBe(printer('--bank', 'GT', '--patch', '3', sampleEffects));
});
