// SPDX-License-Identifier: GPL-3.0-or-later
// Draws docs/web-screenshot.png again: the built page in headless Chromium with the sample card open,
// a sheet shown and the find results of "chorus".
// usage: node web/tools/make-screenshot.mjs BUILD_DIR OUTPUT_PNG
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from '@playwright/test';
import { chromiumArgs } from '../playwright.config.js';

const [buildArg, output] = process.argv.slice(2);
if (!buildArg || !output) {
  console.error('usage: node web/tools/make-screenshot.mjs BUILD_DIR OUTPUT_PNG');
  process.exit(2);
}
const build = resolve(buildArg);
const browser = await chromium.launch({
  executablePath: process.env.SHEETLARK_CHROMIUM ?? '/usr/bin/chromium',
  args: chromiumArgs,
});
const page = await browser.newPage({ viewport: { width: 1100, height: 760 }, colorScheme: 'light' });
await page.goto(pathToFileURL(join(build, 'web', 'sheetlark.html')).href);
await page.waitForSelector('body[data-state="ready"]');
await page.locator('#folder-input').setInputFiles(join(build, 'sample-card'));
await page.waitForSelector('body[data-state="opened"]');
await page.getByRole('listbox', { name: 'GT patches' }).getByRole('option').nth(6).click();
await page.getByRole('searchbox', { name: 'Find' }).fill('chorus');
await page.screenshot({ path: output });
await browser.close();
