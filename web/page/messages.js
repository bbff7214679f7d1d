// SPDX-License-Identifier: GPL-3.0-or-later
// Where the page's messages appear. Their words come from the engine (engine.messages); this module
// only places them.

// The region that tells the user about a problem (role="alert"), the status line, and a polite
// status beside the sheet's commands that confirms them where the user looks.
export class Notices {
  #alert;
  #status;
  #announcer;

  // ui: { alert, status, announcer }
  constructor({ ui }) {
    this.#alert = ui.alert;
    this.#status = ui.status;
    this.#announcer = ui.announcer;
  }

  alert(text) {
    this.#alert.textContent = text;
  }
  clearAlert() {
    this.#alert.textContent = '';
  }
  status(text) {
    this.#status.textContent = text;
  }
  // A brief confirmation, such as "Copied GT 003 BLUESY", seen and heard, that leaves the status line alone.
  announce(text) {
    this.#announcer.textContent = '';
    this.#announcer.textContent = text;
  }
}
