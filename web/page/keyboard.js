// SPDX-License-Identifier: GPL-3.0-or-later
// Page-wide keys, once a file is open: Ctrl+F and "/" go to Find, Ctrl+P prints the chosen sheets.
// Before that they stay the browser's own.

function typingInField(target) {
  return target instanceof HTMLElement
    && (target.isContentEditable || target.matches('input:not([type="checkbox"]), select, textarea'));
}

export function connectKeys({ find, output }) {
  document.addEventListener('keydown', (event) => {
    const control = event.ctrlKey || event.metaKey;
    if (control && !event.altKey && !event.shiftKey && event.key.toLowerCase() === 'f' && find.ready) {
      event.preventDefault();
      find.focus();
    } else if (event.key === '/' && !control && !event.altKey && !typingInField(event.target) && find.ready) {
      event.preventDefault();
      find.focus();
    } else if (control && !event.altKey && !event.shiftKey && event.key.toLowerCase() === 'p' && output.ready) {
      event.preventDefault();
      output.print();
    }
  });
}
