// SPDX-License-Identifier: GPL-3.0-or-later
// Where the page's messages appear. Their words come from the engine (engine.messages); this module
// only places them.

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
