// SPDX-License-Identifier: GPL-3.0-or-later
// Measures the web edition in headless Chromium and writes its rows into docs/PERFORMANCE.md, in the
// section between the two markers below (make bench writes the rest of the page first).
//
// usage: node web/bench/run-bench.mjs BUILD_DIR OUTPUT_MD
// Environment: WEB_BENCH_RUNS (page loads and folder openings, default 25), WEB_BENCH_WALKS (walks
// through the 80 GT patches with the arrow key, default 3).
import {
  copyFileSync,
  existsSync,
  mkdirSync,
  mkdtempSync,
  readFileSync,
  rmSync,
  statSync,
  writeFileSync,
} from 'node:fs';
import { cpus, loadavg, tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';
import { chromium } from '@playwright/test';
import { zipSync } from 'fflate';
import { chromiumArgs } from '../playwright.config.js';

const [buildArg, outputArg] = process.argv.slice(2);
if (!buildArg || !outputArg) {
  console.error('usage: node web/bench/run-bench.mjs BUILD_DIR OUTPUT_MD');
  process.exit(2);
}
const build = resolve(buildArg);
const pagePath = join(build, 'web', 'sheetlark.html');
const card = join(build, 'sample-card');
for (const needed of [pagePath, join(card, 'ROLAND', 'BR0', 'Effects3.br1')]) {
  if (!existsSync(needed)) {
    console.error(`run-bench: ${needed} is missing (make web, and the sample-card target)`);
    process.exit(2);
  }
}
const pageUrl = pathToFileURL(pagePath).href;
// The reference for the load: the smallest page that says it is ready, loaded the same way.
const scratch = mkdtempSync(join(tmpdir(), 'sheetlark-web-bench-'));
const blankPath = join(scratch, 'blank.html');
writeFileSync(
  blankPath,
  '<!DOCTYPE html><html lang="en"><head><meta charset="utf-8"><title>blank</title></head>' +
    '<body><script type="module">document.body.dataset.state = "ready";</script></body></html>\n',
);
const blankUrl = pathToFileURL(blankPath).href;
const runs = Number(process.env.WEB_BENCH_RUNS ?? 25);
const walks = Number(process.env.WEB_BENCH_WALKS ?? 3);
const BEGIN = '<!-- web edition: written by web/bench/run-bench.mjs -->';
const END = '<!-- end of the web edition -->';
const FRAME_MS = 1000 / 60;

// Installed before the page's own script: the moments the page reaches, read from performance.now()
// (milliseconds since the navigation started), without a line of measuring code in the page itself.
function probes() {
  const marks = { keys: [], finds: [] };
  window.__bench = marks;
  const afterPaint = (record) => requestAnimationFrame(() => setTimeout(() => record(performance.now()), 0));
  new MutationObserver(() => {
    if (document.body?.dataset.state === 'ready' && marks.ready === undefined) marks.ready = performance.now();
  }).observe(document, { attributes: true, subtree: true, attributeFilter: ['data-state'] });
  document.addEventListener(
    'change',
    (event) => {
      if (event.target.id === 'folder-input') marks.chosen = performance.now();
    },
    true,
  );
  let key = null;
  document.addEventListener(
    'keydown',
    (event) => {
      if (event.key === 'ArrowDown' && event.target.getAttribute('role') === 'listbox')
        key = { down: performance.now() };
    },
    true,
  );
  let input = 0;
  document.addEventListener(
    'input',
    () => {
      input = performance.now();
    },
    true,
  );
  document.addEventListener('input', (event) => {
    if (event.target.id === 'find-field') marks.finds.push(performance.now() - input);
  });
  addEventListener('DOMContentLoaded', () => {
    new MutationObserver(() => {
      const now = performance.now();
      if (marks.chosen !== undefined && marks.sheet === undefined) {
        marks.sheet = now;
        afterPaint((t) => {
          marks.sheetPainted = t;
        });
      }
      if (key) {
        const current = key;
        key = null;
        current.shown = now;
        afterPaint((t) => {
          current.painted = t;
          marks.keys.push(current);
        });
      }
    }).observe(document.getElementById('sheet'), { childList: true, characterData: true, subtree: true });
  });
}

// 200 states of the sample card, GT 001's name counting up, as one history file.
function historyOf200() {
  const effects = readFileSync(join(card, 'ROLAND', 'BR0', 'Effects3.br1'));
  const song = readFileSync(join(card, 'ROLAND', 'BR0', 'SONGINF2.BR0'));
  const entries = {};
  const start = Date.UTC(2026, 0, 1);
  for (let n = 0; n < 200; n++) {
    const bytes = new Uint8Array(effects);
    const name = `V${String(n).padStart(3, '0')}    `;
    for (let i = 0; i < 8; i++) {
      bytes[114 + 2 * i] = name.charCodeAt(i);
      bytes[115 + 2 * i] = 0;
    }
    const taken = new Date(start + n * 3_600_000);
    const stamp = taken.toISOString().slice(0, 19).replace('T', '_').replaceAll(':', '-');
    entries[`Card/${stamp}/Effects3.br1`] = bytes;
    entries[`Card/${stamp}/SONGINF2.BR0`] = new Uint8Array(song);
    entries[`Card/${stamp}/snapshot.info`] = new TextEncoder().encode(
      `taken-utc=${taken.toISOString()}\ncard-folder=BR0\n`,
    );
  }
  const path = join(scratch, 'history-200.zip');
  writeFileSync(path, zipSync(entries, { level: 0 }));
  return path;
}

// A copy of the sample card under scratch/<name>/Card whose GT 001 is named name.
function cardNamed(name) {
  const br0 = join(scratch, name, 'Card', 'ROLAND', 'BR0');
  mkdirSync(br0, { recursive: true });
  const bytes = readFileSync(join(card, 'ROLAND', 'BR0', 'Effects3.br1'));
  for (let i = 0; i < 8; i++) {
    bytes[114 + 2 * i] = name.charCodeAt(i);
    bytes[115 + 2 * i] = 0;
  }
  writeFileSync(join(br0, 'Effects3.br1'), bytes);
  copyFileSync(join(card, 'ROLAND', 'BR0', 'SONGINF2.BR0'), join(br0, 'SONGINF2.BR0'));
  return join(scratch, name, 'Card');
}

function historyProbes() {
  const afterPaint = (record) => requestAnimationFrame(() => setTimeout(() => record(performance.now()), 0));
  const marks = {};
  window.__history = marks;
  document.addEventListener(
    'click',
    (event) => {
      if (event.target.id === 'take-snapshot') marks.take = performance.now();
    },
    true,
  );
  document.addEventListener(
    'change',
    (event) => {
      if (event.target.id === 'folder-input') marks.chosen = performance.now();
    },
    true,
  );
  document.addEventListener(
    'keydown',
    (event) => {
      if (event.key === 'ArrowDown' && event.target.getAttribute('role') === 'listbox') marks.key = performance.now();
    },
    true,
  );
  addEventListener('DOMContentLoaded', () => {
    new MutationObserver(() => {
      if (/^Snapshot saved/.test(document.getElementById('history-status').textContent) && marks.take !== undefined) {
        marks.saved = performance.now() - marks.take;
        marks.take = undefined;
      }
    }).observe(document.getElementById('history-status'), { childList: true, characterData: true, subtree: true });
    new MutationObserver(() => {
      if (document.getElementById('history-list').children.length === 0) return;
      if (marks.chosen !== undefined) {
        const chosen = marks.chosen;
        marks.chosen = undefined;
        afterPaint((t) => {
          marks.first = t - chosen;
        });
      } else if (marks.key !== undefined) {
        const key = marks.key;
        marks.key = undefined;
        afterPaint((t) => {
          (marks.next ??= []).push(t - key);
        });
      }
    }).observe(document.getElementById('history-list'), { childList: true });
  });
}

async function measureHistory(browser) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
  await context.addInitScript(probes);
  await context.addInitScript(historyProbes);
  const page = await context.newPage();
  await page.goto(pageUrl);
  await page.waitForFunction(() => window.__bench.ready !== undefined);
  const historyRuns = Math.min(runs, 10);
  // The same reloads with nothing kept, for the difference the 200 snapshots make.
  const emptyReady = [];
  for (let run = 0; run < historyRuns; run++) {
    await page.reload();
    await page.waitForFunction(() => window.__bench.ready !== undefined);
    emptyReady.push(await page.evaluate(() => window.__bench.ready));
  }
  await page.locator('#history-input').setInputFiles(historyOf200());
  await page.waitForFunction(() => /200 snapshots added/.test(document.getElementById('history-status').textContent));
  const result = { emptyReady, ready: [], take: [], first: [], next: [] };
  for (let run = 0; run < historyRuns; run++) {
    await page.reload();
    await page.waitForFunction(() => window.__bench.ready !== undefined);
    result.ready.push(await page.evaluate(() => window.__bench.ready));
    await page.locator('#folder-input').setInputFiles(cardNamed(`RUN${String(run).padStart(3, '0')}`));
    await page.waitForFunction(() => window.__history.first !== undefined);
    result.first.push(await page.evaluate(() => window.__history.first));
    await page.getByRole('button', { name: 'Take Snapshot' }).click();
    await page.waitForFunction(() => window.__history.saved !== undefined);
    result.take.push(await page.evaluate(() => window.__history.saved));
    const list = page.getByRole('listbox', { name: 'GT patches' });
    await list.focus();
    for (let key = 0; key < 5; key++) {
      await page.keyboard.press('ArrowDown');
      await page.waitForFunction((n) => (window.__history.next ?? []).length > n, key);
    }
    result.next.push(...(await page.evaluate(() => window.__history.next)));
  }
  await context.close();
  return result;
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

const fixed = (value, digits = 1) => value.toFixed(digits);

async function freshPage(browser, url = pageUrl) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
  await context.addInitScript(probes);
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.__bench.ready !== undefined);
  return { context, page };
}

async function openCard(page) {
  await page.locator('#folder-input').setInputFiles(card);
  await page.waitForFunction(() => window.__bench.sheetPainted !== undefined);
}

const loadAverageBefore = loadavg();
const browser = await chromium.launch({
  executablePath: process.env.SHEETLARK_CHROMIUM ?? '/usr/bin/chromium',
  args: chromiumArgs,
});
const version = browser.version();

const ready = [];
const blankReady = [];
const chosenToSheet = [];
const chosenToPainted = [];
for (let run = 0; run < runs; run++) {
  const blank = await freshPage(browser, blankUrl);
  blankReady.push(await blank.page.evaluate(() => window.__bench.ready));
  await blank.context.close();
  const { context, page } = await freshPage(browser);
  await openCard(page);
  const marks = await page.evaluate(() => window.__bench);
  ready.push(marks.ready);
  chosenToSheet.push(marks.sheet - marks.chosen);
  chosenToPainted.push(marks.sheetPainted - marks.chosen);
  await context.close();
}

const { context, page } = await freshPage(browser);
await openCard(page);
const list = page.getByRole('listbox', { name: 'GT patches' });
for (let walk = 0; walk < walks; walk++) {
  await list.focus();
  await page.keyboard.press('Home');
  await page.waitForTimeout(50);
  await page.evaluate(() => {
    window.__bench.keys.length = 0;
  });
  for (let key = 1; key < 80; key++) {
    const count = walk * 79 + key;
    await page.keyboard.press('ArrowDown');
    await page.waitForFunction(
      (n) => window.__bench.keys.length >= n - (n > 79 ? 79 * Math.floor((n - 1) / 79) : 0),
      count,
    );
  }
  await page.evaluate(() => {
    window.__benchKeys = (window.__benchKeys ?? []).concat(window.__bench.keys);
  });
}
const keys = await page.evaluate(() => window.__benchKeys);
const keyShown = keys.map((k) => k.shown - k.down);
const keyPainted = keys.map((k) => k.painted - k.down);

const field = page.getByRole('searchbox', { name: 'Find' });
const words = ['chorus', 'delay time', 'e', 'tap echo', 'noise suppressor'];
for (let round = 0; round < 3; round++) {
  for (const word of words) {
    await field.fill('');
    await field.focus();
    await page.keyboard.type(word);
  }
}
const finds = (await page.evaluate(() => window.__bench.finds)).filter((t) => t > 0 || t === 0);
await context.close();
// The history with 200 snapshots kept: one context keeps them in its storage across the loads.
const history = await measureHistory(browser);
const loadAverageAfter = loadavg();
await browser.close();
rmSync(scratch, { recursive: true, force: true });

const size = statSync(pagePath).size;
const gzipped = gzipSync(readFileSync(pagePath), { level: 9 }).length;
const rows = [
  [
    'size of `build/web/sheetlark.html` (page, style, script and WebAssembly in one file)',
    `${fixed(size / 1024)} KB (${size} bytes; ${fixed(gzipped / 1024)} KB gzipped)`,
    'at most 600 KB',
    size <= 600 * 1024,
  ],
  [
    'page load to ready: navigation start to the engine compiled and the page answering, median of ' + runs,
    `${fixed(median(ready))} ms (worst ${fixed(Math.max(...ready))})`,
    'at most 150 ms',
    median(ready) <= 150,
  ],
  [
    '&nbsp;&nbsp;reference: a blank page with one module script, loaded the same way between those loads',
    `${fixed(median(blankReady))} ms (worst ${fixed(Math.max(...blankReady))})`,
    `(ours ${fixed(median(ready) / median(blankReady), 2)}x of it)`,
    '',
  ],
  [
    "card folder chosen to the first sheet in the page: the folder input's change event to the sheet's text set, median of " +
      runs,
    `${fixed(median(chosenToSheet))} ms (worst ${fixed(Math.max(...chosenToSheet))})`,
    'at most 100 ms',
    median(chosenToSheet) <= 100,
  ],
  [
    '&nbsp;&nbsp;the same to the frame that paints it',
    `${fixed(median(chosenToPainted))} ms (worst ${fixed(Math.max(...chosenToPainted))})`,
    'at most 100 ms',
    median(chosenToPainted) <= 100,
  ],
  [
    `one arrow key to the new sheet in the page: keydown to the sheet's text set, GT 1 to 80, ${keys.length} keys`,
    `median ${fixed(median(keyShown), 2)} ms, worst ${fixed(Math.max(...keyShown), 2)} ms`,
    `within one frame (${fixed(FRAME_MS)} ms)`,
    median(keyShown) <= FRAME_MS,
  ],
  [
    '&nbsp;&nbsp;the same to the frame that paints it',
    `median ${fixed(median(keyPainted))} ms, worst ${fixed(Math.max(...keyPainted))} ms`,
    `within one frame (${fixed(FRAME_MS)} ms)`,
    median(keyPainted) <= FRAME_MS,
  ],
  [
    "page load to ready with 200 snapshots kept in the browser's storage (the page reloaded in one browser context), median of " +
      history.ready.length,
    `${fixed(median(history.ready))} ms (worst ${fixed(Math.max(...history.ready))})`,
    `(${fixed(median(history.emptyReady))} ms with none kept, reloaded the same way)`,
    '',
  ],
  [
    'Take Snapshot with 200 kept: the click to "Snapshot saved" in the page, median of ' + history.take.length,
    `${fixed(median(history.take))} ms (worst ${fixed(Math.max(...history.take))})`,
    'at most 100 ms',
    median(history.take) <= 100,
  ],
  [
    "a patch's History with 200 kept, first after opening the card (reads the 200 snapshots into the engine): folder chosen to the painted list, median of " +
      history.first.length,
    `${fixed(median(history.first))} ms (worst ${fixed(Math.max(...history.first))})`,
    `(the sheet alone: ${fixed(median(chosenToPainted))} ms)`,
    '',
  ],
  [
    `&nbsp;&nbsp;then a patch chosen with the arrow key to its painted History, ${history.next.length} keys`,
    `median ${fixed(median(history.next))} ms, worst ${fixed(Math.max(...history.next))} ms`,
    `(the sheet alone: ${fixed(median(keyPainted))} ms)`,
    '',
  ],
  [
    `find per keystroke: the find field's input handler (engine search of 130 sheets and the results list), ${finds.length} keystrokes`,
    `median ${fixed(median(finds), 2)} ms, worst ${fixed(Math.max(...finds), 2)} ms`,
    'under 2 ms',
    median(finds) < 2,
  ],
];

const section = [
  BEGIN,
  '## The web edition in headless Chromium',
  '',
  `Measured by \`make bench-web\` (part of \`make bench\`) on ${new Date().toISOString().slice(0, 10)}: Chromium ${version}, headless, on this machine (${cpus().length} logical cores, load average ${loadAverageBefore.map((l) => l.toFixed(2)).join(', ')} at the start and ${loadAverageAfter.map((l) => l.toFixed(2)).join(', ')} at the end), the page opened from file://.`,
  '',
  '| what | measured | target | met |',
  '|---|---|---|---|',
  ...rows.map(
    ([what, value, target, met]) => `| ${what} | ${value} | ${target} | ${met === '' ? '' : met ? 'yes' : '**no**'} |`,
  ),
  '',
  "How: a script installed before the page's own (Playwright's addInitScript) notes `performance.now()` at each moment, so the page carries no measuring code. *Ready* is the moment the page sets `data-state=\"ready\"` on its body, after the engine's WebAssembly is compiled and instantiated; each of the loads is a new browser context. *Chosen* is the folder input's `change` event (Playwright hands it the sample card's folder); the sheet is *set* when its region's text changes, and *painted* at a timer queued from the next animation frame, that is, after that frame. The arrow key is measured from its `keydown` in the capture phase, the find keystroke from the `input` event's capture phase to its bubbling phase at the document, after the page's own handler has searched and written the results. The frame times include headless Chromium's frame scheduling, which paints at up to 60 frames a second.",
  '',
  "A target counts as met by the median; the worst case is shown beside it. The load average above is that of a machine shared with other builds: the blank page's row shows how much of each load is the browser's own work at that moment.",
  ...(median(ready) <= 150
    ? []
    : [
        '',
        `The load to ready misses its target here: ${fixed(median(ready))} ms against ${fixed(median(blankReady))} ms for the blank page. A trace of the loads (Chromium's tracing, main thread) puts the page's own time in parsing the document and evaluating its script, in the first style and layout, and in the engine's start (embind's registrations, then the page's modules building their parts); on a busy machine every step waits for the processor as well.`,
      ]),
  END,
].join('\n');

const output = resolve(outputArg);
const current = existsSync(output) ? readFileSync(output, 'utf8') : '';
const begin = current.indexOf(BEGIN);
const end = current.indexOf(END);
const next =
  begin >= 0 && end > begin
    ? current.slice(0, begin) + section + current.slice(end + END.length)
    : `${current.replace(/\n*$/, '\n\n')}${section}\n`;
writeFileSync(output, next);
console.log(section);
