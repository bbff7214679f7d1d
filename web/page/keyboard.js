// SPDX-License-Identifier: GPL-3.0-or-later
// Page-wide keys, once a file is open: Ctrl+F and "/" go to Find, Ctrl+P prints the chosen sheets,
// and Ctrl+C in a patch list copies the shown sheet (a list has no text of its own to copy). Before
// that they stay the browser's own.

function typingInField(target) {
  return (
    target instanceof HTMLElement &&
    (target.isContentEditable || target.matches('input:not([type="checkbox"]), select, textarea'))
  );
}

export function connectKeys({ find, output, sheet }) {
  document.addEventListener('keydown', (event) => {
    const control = event.ctrlKey || event.metaKey;
    const plainControl = control && !event.altKey && !event.shiftKey;
    if (
      plainControl &&
      event.key.toLowerCase() === 'c' &&
      event.target instanceof Element &&
      event.target.closest('.patch-list') &&
      sheet.ready
    ) {
      event.preventDefault();
      sheet.copy();
    } else if (control && !event.altKey && !event.shiftKey && event.key.toLowerCase() === 'f' && find.ready) {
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
