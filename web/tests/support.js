// SPDX-License-Identifier: GPL-3.0-or-later
// What the page's tests share: the built page, the real printer of the same build, the sample card,
// and small changes to its effects file written byte by byte.
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { expect } from '@playwright/test';

export const pageUrl = pathToFileURL(process.env.SHEETLARK_WEB_PAGE).href;
export const sampleCard = process.env.SHEETLARK_SAMPLE_CARD;
export const sampleEffects = join(sampleCard, 'ROLAND', 'BR0', 'Effects3.br1');
export const sampleSong = join(sampleCard, 'ROLAND', 'BR0', 'SONGINF2.BR0');

export const BANKS = [
  { caption: 'GT', patches: 80 },
  { caption: 'MC', patches: 20 },
  { caption: 'LN', patches: 10 },
  { caption: 'EX', patches: 10 },
  { caption: 'MTK', patches: 10 },
];

// The printer's standard output; --diff and --find answer 1 for "differs" and "nothing found".
export function printer(...args) {
  try {
    return execFileSync(process.env.SHEETLARK_PRINT, args, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
  } catch (error) {
    if (error.status === 1 && (args.includes('--diff') || args.includes('--find'))) return error.stdout;
    throw error;
  }
}

// The printer writes sheets apart by a line holding a form feed.
export function printedSheets(...args) {
  return printer(...args).split('\f\n');
}

// Byte offset of a patch record (bank from 0, patch from 1) in an effects file.
export function patchOffset(bank, patch) {
  let offset = 108;
  for (let b = 0; b < bank; b++) offset += 6 + BANKS[b].patches * 256;
  return offset + 6 + (patch - 1) * 256;
}

// A copy of the sample card below folder (ROLAND/BR0 inside a folder named "Card"), whose effects
// file change() may rewrite; returns the card folder and the effects file's path.
export function cardCopy(folder, change = () => {}) {
  const br0 = join(folder, 'Card', 'ROLAND', 'BR0');
  mkdirSync(br0, { recursive: true });
  const effects = join(br0, 'Effects3.br1');
  const bytes = readFileSync(sampleEffects);
  writeFileSync(effects, change(bytes) ?? bytes);
  copyFileSync(sampleSong, join(br0, 'SONGINF2.BR0'));
  return { card: join(folder, 'Card'), effects, song: join(br0, 'SONGINF2.BR0') };
}

// Stores name (up to 8 bytes) in a record's name words, one byte in each word's low byte.
export function setName(bytes, bank, patch, nameBytes) {
  const offset = patchOffset(bank, patch);
  for (let i = 0; i < 8; i++) {
    bytes[offset + 2 * i] = nameBytes[i] ?? 0x20;
    bytes[offset + 2 * i + 1] = 0;
  }
}

export function setWord(bytes, bank, patch, word, value) {
  const offset = patchOffset(bank, patch) + 2 * word;
  bytes[offset] = value & 0xff;
  bytes[offset + 1] = (value >> 8) & 0xff;
}

// The day a file was last changed, in this computer's time zone, as proposed file names give it.
export function dayChanged(path) {
  const changed = statSync(path).mtime;
  const two = (n) => String(n).padStart(2, '0');
  return `${changed.getFullYear()}-${two(changed.getMonth() + 1)}-${two(changed.getDate())}`;
}

export async function openPage(page) {
  await page.goto(pageUrl);
  await expect(page.locator('body')).toHaveAttribute('data-state', 'ready');
}

export async function openFolder(page, folder) {
  await page.locator('#folder-input').setInputFiles(folder);
}

export async function openSampleCard(page) {
  await openPage(page);
  await openFolder(page, sampleCard);
  await expect(page.locator('body')).toHaveAttribute('data-state', 'opened');
}

export function sheetRegion(page) {
  return page.getByRole('region', { name: 'Patch sheet' });
}

export async function sheetText(page) {
  return sheetRegion(page).evaluate((element) => element.textContent);
}
