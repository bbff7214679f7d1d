// SPDX-License-Identifier: GPL-3.0-or-later
// Copying text to the system clipboard, for the sheet and the comparison alike.

// confirm(words) says that text was copied, alert(words) that it was not.
export async function copyText(text, confirmation, { confirm, alert, messages }) {
  try {
    await navigator.clipboard.writeText(text);
    confirm(confirmation);
  } catch (error) {
    alert(messages.cannotCopy(error?.message));
  }
}
