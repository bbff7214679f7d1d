// SPDX-License-Identifier: GPL-3.0-or-later
// Compares builds of the page on the first History with 200 snapshots kept: the card folder chosen
// to the patch's History painted, as run-bench.mjs measures it, with the pages taking turns so that
// a busy machine weighs on each alike; and the processor time the page's main thread spent over the
// same span, which a busy machine lengthens much less. Prints each page's medians; writes nothing.
//
// usage: node web/bench/compare-first-history.mjs BUILD_DIR PAGE.html PAGE.html...
// BUILD_DIR gives the sample card; WEB_BENCH_RUNS sets the turns (default 20).
import { mkdtempSync, rmSync } from 'node:fs';
import { loadavg, tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from '@playwright/test';
import { chromiumArgs } from '../playwright.config.js';
import { cardNamed, historyOf200, historyProbes } from './history-fixtures.mjs';

const [buildArg, ...pagePaths] = process.argv.slice(2);
if (!buildArg || pagePaths.length === 0) {
  console.error('usage: node web/bench/compare-first-history.mjs BUILD_DIR PAGE.html PAGE.html...');
  process.exit(2);
}
const card = join(resolve(buildArg), 'sample-card');
const runs = Number(process.env.WEB_BENCH_RUNS ?? 20);
const scratch = mkdtempSync(join(tmpdir(), 'sheetlark-first-history-'));
const history = historyOf200(card, scratch);

// The main thread's processor time so far, in milliseconds.
const threadTime = async (devtools) =>
  1000 * (await devtools.send('Performance.getMetrics')).metrics.find((m) => m.name === 'ThreadTime').value;
const ready = (page) => page.waitForFunction(() => document.body.dataset.state === 'ready');
const browser = await chromium.launch({
  executablePath: process.env.SHEETLARK_CHROMIUM ?? '/usr/bin/chromium',
  args: chromiumArgs,
});
// Each page in a context of its own, so that each keeps its own 200 snapshots.
const sides = [];
for (const path of pagePaths) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
  await context.addInitScript(historyProbes);
  const page = await context.newPage();
  await page.goto(pathToFileURL(resolve(path)).href);
  await ready(page);
  await page.locator('#history-input').setInputFiles(history);
  await page.waitForFunction(() => /200 snapshots added/.test(document.getElementById('history-status').textContent));
  const devtools = await context.newCDPSession(page);
  await devtools.send('Performance.enable');
  sides.push({ path, page, devtools, first: [], busy: [] });
}
const loadBefore = loadavg()[0];
for (let run = 0; run < runs; run++) {
  // Turn about each run: neither page always goes first.
  for (const side of run % 2 ? [...sides].reverse() : sides) {
    await side.page.reload();
    await ready(side.page);
    const busyBefore = await threadTime(side.devtools);
    await side.page.locator('#folder-input').setInputFiles(cardNamed(card, scratch, `RUN${run}`));
    await side.page.waitForFunction(() => window.__history.first !== undefined);
    side.busy.push((await threadTime(side.devtools)) - busyBefore);
    side.first.push(await side.page.evaluate(() => window.__history.first));
  }
}
await browser.close();
rmSync(scratch, { recursive: true, force: true });

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
for (const { path, first, busy } of sides) {
  console.log(
    `${path}: median ${median(first).toFixed(1)} ms, fastest ${Math.min(...first).toFixed(1)} ms, ` +
      `slowest ${Math.max(...first).toFixed(1)} ms (${first.length} runs); main thread busy ` +
      `${median(busy).toFixed(1)} ms (median)`,
  );
}
console.log(`load average ${loadBefore.toFixed(2)} before, ${loadavg()[0].toFixed(2)} after`);
