// SPDX-License-Identifier: GPL-3.0-or-later
// The page's own messages: what went wrong while reading files the browser handed over. Texts about
// sheets and effects files come from the engine.

export function quoted(name) {
  return `“${name}”`;
}

export const messages = {
  noEffectsFileInFolder: (folder) =>
    `No effects file (Effects3.br1) in the folder ${quoted(folder)} or below it. The open file stays as it was.`,
  noEffectsFileChosen: () =>
    'None of the chosen files is an effects file (Effects3.br1). The open file stays as it was.',
  cannotRead: (name, reason) =>
    `Cannot read ${quoted(name)}: ${reason}. The open file stays as it was.`,
  folderTooLarge: (folder) =>
    `The folder ${quoted(folder)} holds too many folders to look through; choose the card's folder or its ROLAND/BR0 folder.`,
  folderUnknown: () =>
    'Folder not known: opened as files, the browser does not tell which folder they came from, so the sheets’ Folder line stays empty.',
  openedFrom: (name, folder) => `${name} in ${folder}`,
  noMatch: () => 'No patch holds it.',
  sheetsEqual: () => 'The two sheets do not differ.',
  copied: () => 'Copied.',
  copyFailed: (reason) => `Could not copy: ${reason}.`,
};

// The region that tells the user about a problem (role="alert"), the status line, and a hidden
// region that confirms commands.
export class Notices {
  #alert;
  #status;
  #announcer;

  constructor({ alert, status, announcer }) {
    this.#alert = alert;
    this.#status = status;
    this.#announcer = announcer;
  }

  alert(text) { this.#alert.textContent = text; }
  clearAlert() { this.#alert.textContent = ''; }
  status(text) { this.#status.textContent = text; }
  // A brief confirmation for screen readers, such as "Copied.", that leaves the status line alone.
  announce(text) {
    this.#announcer.textContent = '';
    this.#announcer.textContent = text;
  }
}
