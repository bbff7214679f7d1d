// SPDX-License-Identifier: GPL-3.0-or-later
// Open Card Folder through the browser's directory picker: a stand-in for window.showDirectoryPicker
// hands the page a tree of directory and file handles built from the sample card's bytes.
import { readFileSync } from 'node:fs';
import { expect, test } from '@playwright/test';
import { openFolder, openPage, printer, sampleCard, sampleEffects, sampleSong, sheetText } from './support.js';

const effectsBytes = [...readFileSync(sampleEffects)];
const songBytes = [...readFileSync(sampleSong)];

// A folder is [name, [children]], a file [name, bytes], a folder the browser cannot list
// [name, 'unreadable']; 'abort' stands for the user cancelling the picker.
function installPicker(tree) {
  const handleOf = ([name, content]) => {
    if (Array.isArray(content) && typeof content[0] === 'number') {
      const getFile = async () => {
        window.filesRead = [...(window.filesRead ?? []), name];
        return new File([new Uint8Array(content)], name);
      };
      return { kind: 'file', name, getFile };
    }
    const children = async function* () {
      if (content === 'unreadable') throw new DOMException('The request is not allowed.', 'NotAllowedError');
      for (const child of content) yield handleOf(child);
    };
    return {
      kind: 'directory',
      name,
      async *values() {
        yield* children();
      },
      async *keys() {
        for await (const child of children()) yield child.name;
      },
      async *entries() {
        for await (const child of children()) yield [child.name, child];
      },
    };
  };
  window.showDirectoryPicker = async () => {
    window.pickerCalls = (window.pickerCalls ?? 0) + 1;
    if (tree === 'abort') throw new DOMException('The user aborted a request.', 'AbortError');
    return handleOf(tree);
  };
}

async function pickFolder(page, tree) {
  const calls = await page.evaluate(() => window.pickerCalls ?? 0);
  await page.evaluate(installPicker, tree);
  await page.getByRole('button', { name: 'Open Card Folder' }).click();
  await expect.poll(() => page.evaluate(() => window.pickerCalls)).toBe(calls + 1);
}

test('Open Card Folder through the directory picker finds the card, in any letter case', async ({ page }) => {
  await openPage(page);
  const folderInputClicks = () => page.evaluate(() => window.folderInputClicks);
  await page.evaluate(() => {
    window.folderInputClicks = 0;
    document.getElementById('folder-input').addEventListener('click', () => {
      window.folderInputClicks += 1;
    });
  });
  const status = page.locator('#status');
  const alert = page.locator('#alert');
  const printed = printer('--bank', 'GT', '--patch', '1', sampleEffects);

  // The card's own folder: ROLAND/BR0 holds the files, beside folders of songs.
  await pickFolder(page, [
    'Card',
    [
      [
        'ROLAND',
        [
          [
            'BR0',
            [
              ['SONG000', [['TRACK1.BR0', [0]]]],
              ['Effects3.br1', effectsBytes],
              ['SONGINF2.BR0', songBytes],
            ],
          ],
        ],
      ],
      ['DCIM', []],
    ],
  ]);
  await expect(page.locator('body')).toHaveAttribute('data-state', 'opened');
  expect(await sheetText(page)).toBe(printed);
  await expect(status).toHaveText('Effects3.br1 in BR0');

  // Names in another letter case; roland/br0 is looked in before a shallower folder that holds
  // another effects file.
  const otherEffects = [...effectsBytes];
  otherEffects[200] ^= 0xff;
  await pickFolder(page, [
    'card',
    [
      ['Aside', [['effects3.br1', otherEffects]]],
      [
        'roland',
        [
          [
            'br0',
            [
              ['songinf2.br0', songBytes],
              ['EFFECTS3.BR1', effectsBytes],
            ],
          ],
        ],
      ],
    ],
  ]);
  await expect(status).toHaveText('EFFECTS3.BR1 in br0');
  expect(await sheetText(page)).toBe(printed.replace('\nFolder: BR0\n', '\nFolder: br0\n'));
  const shown = await sheetText(page);

  // A folder without an effects file, one that cannot be listed below it, a whole disk of folders,
  // a name that would break the message's line, and a cancelled picker: the open file and the
  // status line stay as they were.
  const manyFolders = Array.from({ length: 5001 }, (_, i) => [`Folder ${i}`, []]);
  const problems = [
    [
      [
        'Photos',
        [
          ['IMG_0001.JPG', [1, 2, 3]],
          ['Private', 'unreadable'],
          ['SONGINF2.BR0', songBytes],
        ],
      ],
      'No effects file (Effects3.br1) in the folder “Photos” or below it. The open file stays as it was.',
    ],
    [['Locked', 'unreadable'], 'Cannot read “Locked”: The request is not allowed. The open file stays as it was.'],
    [
      ['Disk', manyFolders],
      "The folder “Disk” holds too many folders to look through; choose the card's folder or its ROLAND/BR0 folder.",
    ],
    [
      ['Line\u2028Break\nTab\t', []],
      'No effects file (Effects3.br1) in the folder “Line\ufffdBreak\ufffdTab\ufffd” or below it. The open file stays as it was.',
    ],
    ['abort', ''],
  ];
  for (const [tree, message] of problems) {
    await page.evaluate(() => {
      document.getElementById('alert').textContent = '';
    });
    await pickFolder(page, tree);
    await expect(alert).toHaveText(message);
    expect(await sheetText(page)).toBe(shown);
    await expect(status).toHaveText('EFFECTS3.BR1 in br0');
  }
  expect(await folderInputClicks()).toBe(0);
});

test('a folder name with control or line-separator characters cannot break the Folder line or the status', async ({
  page,
}) => {
  await openPage(page);
  await pickFolder(page, [
    'Card\u0007\u2029\u0085X',
    [
      ['Effects3.br1', effectsBytes],
      ['SONGINF2.BR0', songBytes],
    ],
  ]);
  await expect(page.locator('body')).toHaveAttribute('data-state', 'opened');
  const printed = printer('--bank', 'GT', '--patch', '1', sampleEffects);
  expect(await sheetText(page)).toBe(printed.replace('\nFolder: BR0\n', '\nFolder: Card\ufffd\ufffd\ufffdX\n'));
  await expect(page.locator('#status')).toHaveText('Effects3.br1 in Card\ufffd\ufffd\ufffdX');
});

test('a folder with two cards below it names both and opens the one chosen', async ({ page }) => {
  await openPage(page);
  const otherEffects = [...effectsBytes];
  otherEffects[200] ^= 0xff;
  await pickFolder(page, [
    'Backups',
    [
      [
        '2024',
        [
          [
            'Card',
            [
              [
                'ROLAND',
                [
                  [
                    'BR0',
                    [
                      ['Effects3.br1', effectsBytes],
                      ['SONGINF2.BR0', songBytes],
                    ],
                  ],
                ],
              ],
            ],
          ],
        ],
      ],
      ['Old', [['effects3.br1', otherEffects]]],
    ],
  ]);
  const choice = page.getByRole('region', { name: /holds 2 effects files/ });
  await expect(choice).toContainText('The folder “Backups” holds 2 effects files below it. Choose the one to open:');
  const buttons = choice.getByRole('button');
  await expect(buttons).toHaveText(['Backups/Old', 'Backups/2024/Card/ROLAND/BR0']);
  await expect(buttons.first()).toBeFocused();
  await expect(page.locator('body')).toHaveAttribute('data-state', 'ready');
  await buttons.nth(1).click();
  await expect(page.locator('body')).toHaveAttribute('data-state', 'opened');
  expect(await sheetText(page)).toBe(printer('--bank', 'GT', '--patch', '1', sampleEffects));
  await expect(choice).toBeHidden();
});

test('a folder still being looked through when another card opens does not replace it', async ({ page }) => {
  await openPage(page);
  const otherEffects = [...effectsBytes];
  otherEffects[200] ^= 0xff;
  // A drive whose listing answers only when the test says so, holding another effects file.
  await page.evaluate(installPicker, ['Drive', [['Backup', [['Effects3.br1', otherEffects]]]]]);
  await page.evaluate(() => {
    const pick = window.showDirectoryPicker;
    window.listingDone = new Promise((resolve) => {
      window.finishListing = resolve;
    });
    window.showDirectoryPicker = async () => {
      const drive = await pick();
      return {
        ...drive,
        async *values() {
          await window.listingDone;
          try {
            yield* drive.values();
          } finally {
            window.listingRead = true;
          }
        },
      };
    };
  });
  await page.getByRole('button', { name: 'Open Card Folder' }).click();
  await expect.poll(() => page.evaluate(() => window.pickerCalls)).toBe(1);
  await openFolder(page, sampleCard);
  await expect(page.locator('body')).toHaveAttribute('data-state', 'opened');
  const printed = printer('--bank', 'GT', '--patch', '1', sampleEffects);
  expect(await sheetText(page)).toBe(printed);

  // The late answer comes, and is left alone: its file is never read, and the card chosen after it
  // stays, unscolded. From the end of the listing to reading the file the page waits for nothing
  // but the stand-in's promises, so a task after the listing was read it has read the file, had it
  // gone on to open it.
  await page.evaluate(() => window.finishListing());
  await expect.poll(() => page.evaluate(() => window.listingRead)).toBe(true);
  await page.evaluate(
    () =>
      new Promise((resolve) => {
        setTimeout(resolve, 0);
      }),
  );
  expect(await page.evaluate(() => window.filesRead ?? [])).toEqual([]);
  expect(await sheetText(page)).toBe(printed);
  await expect(page.locator('#status')).toHaveText('Effects3.br1 in BR0');
  await expect(page.locator('#alert')).toHaveText('');
});

test('a browser that offers a plain file picker for Open Card Folder opens the chosen files', async ({ page }) => {
  await openPage(page);
  // Some phones and tablets ignore webkitdirectory and let the user pick files, without folders.
  await page.locator('#folder-input').evaluate((input) => input.removeAttribute('webkitdirectory'));
  await page.locator('#folder-input').setInputFiles([sampleEffects, sampleSong]);
  await expect(page.locator('body')).toHaveAttribute('data-state', 'opened');
  const printed = printer('--bank', 'GT', '--patch', '1', sampleEffects);
  expect(await sheetText(page)).toBe(printed.replace('\nFolder: BR0\n', '\nFolder: \n'));
});
