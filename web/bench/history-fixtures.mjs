// SPDX-License-Identifier: GPL-3.0-or-later
// What the measurements of the page's history share: a history file of 200 snapshots of the sample
// card, copies of the card, and the probes that time the History (run-bench.mjs and
// compare-first-history.mjs).
import { copyFileSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { zipSync } from 'fflate';

// 200 states of the sample card, GT 001's name counting up, as one history file.
export function historyOf200(card, scratch) {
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
export function cardNamed(card, scratch, name) {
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

// Installed before the page's own script: the moments of the history's commands, in window.__history
// (first: folder chosen to the first History painted; saved: Take Snapshot to "Snapshot saved"; next:
// an arrow key in a patch list to its History painted).
export function historyProbes() {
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
