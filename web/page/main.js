// SPDX-License-Identifier: GPL-3.0-or-later
// Puts the page together: the engine, the loader, the patch browser, the sheet, find, compare and
// output. The open file lives here and is handed to each part when it changes.
//
// Every part receives the page's elements it works with the same way: its constructor's `ui`, an
// object of elements looked up here, once. A part looks up no element of the page itself; it only
// creates its own (rows, options, printed pages) inside the ones it was given.
import { Compare } from './compare.js';
import { loadEngine } from './engine.js';
import { Find } from './find.js';
import { HistoryView } from './history-view.js';
import { connectKeys } from './keyboard.js';
import { CardLoader } from './loading.js';
import { Notices } from './messages.js';
import { Output } from './output.js';
import { PatchBrowser } from './patch-browser.js';
import { SheetView } from './sheet-view.js';

function element(id) {
  return document.getElementById(id);
}

async function start() {
  const engine = await loadEngine();
  const notices = new Notices({
    ui: { alert: element('alert'), status: element('status'), announcer: element('announcer') },
  });
  const workspace = element('workspace');
  let file = null;

  let browser = null;
  const sheet = new SheetView({
    ui: { region: element('sheet'), copyButton: element('copy-sheet') },
    notices,
    messages: engine.messages,
    copiedMessage: () => file.copiedMessage(browser.bank, browser.number),
  });
  const compare = new Compare({
    engine,
    ui: {
      toggle: element('compare-toggle'),
      section: element('compare'),
      firstLabel: element('compare-first'),
      firstHeading: element('comparison-first'),
      secondHeading: element('comparison-second'),
      thisFileButton: element('compare-this-file'),
      otherFileButton: element('compare-other-file'),
      otherFileInput: element('other-file-input'),
      patchSelect: element('compare-patch'),
      onlyDifferences: element('only-differences'),
      copyButton: element('copy-comparison'),
      message: element('compare-message'),
      alert: element('compare-alert'),
      table: element('comparison'),
      differing: { section: element('differing'), count: element('differing-count'), list: element('differing-list') },
    },
    onShow: (bank, number) => browser.choose(bank, number),
  });
  browser = new PatchBrowser({
    ui: { tablist: element('bank-tabs'), panels: element('bank-panels') },
    banks: engine.banks,
    onChoose: (bank, number) => {
      sheet.show(file.sheetText(bank, number));
      output.setFile(file);
      compare.setCurrent(bank, number);
      history.setCurrent(bank, number);
    },
  });
  const find = new Find({
    ui: {
      field: element('find-field'),
      panel: element('find-panel'),
      results: element('find-results'),
      message: element('find-message'),
    },
    messages: engine.messages,
    onPick: (bank, number) => browser.choose(bank, number),
  });
  const output = new Output({
    formats: engine.formats,
    position: () => ({ bank: browser.bank, number: browser.number }),
    ui: {
      scopeSelect: element('output-scope'),
      formatSelect: element('output-format'),
      formatLabel: element('output-format-label'),
      printButton: element('print-sheets'),
      compactToggle: element('compact-layout'),
      saveButton: element('save-sheets'),
      printPages: element('print-pages'),
    },
  });

  const showFile = (opened) => {
    file?.close();
    file = opened;
    workspace.hidden = false;
    notices.status(file.status);
    if (file.warning) notices.alert(file.warning);
    compare.setFile(file);
    output.setFile(file);
    history.setFile(file);
    browser.show(file);
    find.setFile(file);
    document.body.dataset.state = 'opened';
  };
  const history = new HistoryView({
    engine,
    sheet,
    // Copy, Print and Save Sheets As act on a version chosen in the History, else on the open file.
    onVersion: (version) => output.setFile(version ?? file),
    onCompare: (snapshot) => compare.withFile(snapshot),
    onOpenSnapshot: showFile,
    ui: {
      takeButton: element('take-snapshot'),
      compareButton: element('compare-snapshot'),
      putBackButton: element('put-back'),
      snapshotCards: element('snapshot-cards'),
      openSnapshotButton: element('open-snapshot'),
      openHistoryButton: element('open-history'),
      openStoreButton: element('open-history-folder'),
      saveHistoryButton: element('save-history'),
      historyInput: element('history-input'),
      storeInput: element('history-folder-input'),
      alert: element('history-alert'),
      status: element('history-status'),
      empty: element('history-empty'),
      list: element('history-list'),
      note: element('storage-note'),
      snapshotDialog: element('snapshot-dialog'),
      snapshotChoice: element('snapshot-choice'),
      snapshotEmpty: element('snapshot-empty'),
      snapshotOpen: element('snapshot-open'),
      snapshotDelete: element('snapshot-delete'),
      snapshotClose: element('snapshot-close'),
    },
  });

  new CardLoader({
    engine,
    notices,
    ui: {
      folderButton: element('open-folder'),
      filesButton: element('open-files'),
      folderInput: element('folder-input'),
      filesInput: element('files-input'),
      dropHint: element('drop-hint'),
      choiceSection: element('card-choice'),
      choiceMessage: element('card-choice-message'),
      choiceList: element('card-choice-list'),
    },
    onOpened: showFile,
  });
  connectKeys({ find, output, sheet });
  await history.start();
  document.body.dataset.state = 'ready';
}

// Without a working engine no command can do anything: say so where problems are said, in words
// of the page's own, since the engine's messages are what failed to load.
start().catch((error) => {
  document.getElementById('alert').textContent =
    'Sheetlark cannot start in this browser: its engine did not load' +
    (error?.message ? ` (${error.message})` : '') +
    '. A current Chrome, Edge, Firefox or Safari runs it.';
  document.body.dataset.state = 'failed';
});
