// SPDX-License-Identifier: GPL-3.0-or-later
// The page as a whole: it asks for nothing but itself, passes an accessibility audit in light and
// dark, and keeps working on a phone-sized screen.
import AxeBuilder from '@axe-core/playwright';
import { expect, test } from '@playwright/test';
import { cardCopy, openSampleCard, pageUrl, patchOffset, printer, sampleEffects, setWord } from './support.js';

test('the page makes no request but for itself, and its policy allows no connection', async ({
  page,
  context,
}, testInfo) => {
  const requests = [];
  context.on('request', (request) => requests.push(request.url()));
  await openSampleCard(page);
  await page.getByRole('searchbox', { name: 'Find' }).fill('delay');
  await page.getByRole('button', { name: 'Compare', exact: true }).click();
  const other = cardCopy(testInfo.outputPath('other'));
  await page.locator('#other-file-input').setInputFiles([other.effects]);
  await Promise.all([page.waitForEvent('download'), page.getByRole('button', { name: 'Save Sheets As…' }).click()]);
  const blocked = await page.evaluate(async () => {
    try {
      await fetch('data:text/plain,x');
      return false;
    } catch {
      return true;
    }
  });
  expect(blocked).toBe(true);
  // Save Sheets As downloads a blob: address the page made of its own text; nothing else is asked for.
  expect(requests.filter((url) => !url.startsWith('blob:'))).toEqual([pageUrl]);
  const policy = await page.locator('meta[http-equiv="Content-Security-Policy"]').getAttribute('content');
  expect(policy).toContain("connect-src 'none'");
  expect(policy).toContain("default-src 'none'");
});

for (const colorScheme of ['light', 'dark']) {
  test(`no serious or critical accessibility violation, ${colorScheme}`, async ({ page, context }, testInfo) => {
    await context.grantPermissions(['clipboard-read', 'clipboard-write']);
    await page.emulateMedia({ colorScheme });
    await openSampleCard(page);
    await page.getByRole('searchbox', { name: 'Find' }).fill('chorus');
    await page.getByRole('button', { name: 'Copy', exact: true }).click();
    await page.getByRole('button', { name: 'Compare', exact: true }).click();
    // Another file: its differing patches, and only the differences.
    const other = cardCopy(testInfo.outputPath('other'), (bytes) => {
      setWord(bytes, 0, 2, 18, bytes.readInt16LE(patchOffset(0, 2) + 2 * 18) + 7);
      return bytes;
    });
    await page.locator('#other-file-input').setInputFiles([other.effects]);
    await expect(page.getByRole('listbox', { name: 'Differing patches' })).toBeVisible();
    await page.getByRole('checkbox', { name: 'Only differences' }).check();
    // Two cards below one folder: the choice between them, over the open file.
    const backups = testInfo.outputPath('Backups');
    cardCopy(`${backups}/One`);
    cardCopy(`${backups}/Two`);
    await page.locator('#folder-input').setInputFiles(backups);
    await expect(page.locator('#card-choice')).toBeVisible();

    const { violations } = await new AxeBuilder({ page }).analyze();
    const serious = violations.filter((v) => v.impact === 'serious' || v.impact === 'critical');
    expect(serious.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(', ')}`)).toEqual([]);
  });
}

test('390 px wide: the list above the sheet, nothing wider than the screen, focus visible', async ({ page }) => {
  await page.setViewportSize({ width: 390, height: 844 });
  await openSampleCard(page);
  const list = await page.getByRole('listbox', { name: 'GT patches' }).boundingBox();
  const sheet = await page.getByRole('region', { name: 'Patch sheet' }).boundingBox();
  expect(list.y + list.height).toBeLessThanOrEqual(sheet.y);
  expect(await page.evaluate(() => document.documentElement.scrollWidth)).toBeLessThanOrEqual(390);
  await page.getByRole('listbox', { name: 'GT patches' }).focus();
  await page.keyboard.press('ArrowDown');
  expect(await page.getByRole('region', { name: 'Patch sheet' }).evaluate((e) => e.textContent)).toBe(
    printer('--bank', 'GT', '--patch', '2', sampleEffects),
  );
  const outline = await page
    .getByRole('listbox', { name: 'GT patches' })
    .evaluate((e) => getComputedStyle(e).outlineStyle);
  expect(outline).not.toBe('none');
});

test('a browser that cannot run the engine is told so, in the alert', async ({ page }) => {
  await page.addInitScript(() => {
    delete globalThis.WebAssembly;
  });
  await page.goto(pageUrl);
  await expect(page.locator('body')).toHaveAttribute('data-state', 'failed');
  await expect(page.getByRole('alert')).toContainText(
    'Sheetlark cannot start in this browser: its engine did not load',
  );
});
