// SPDX-License-Identifier: GPL-3.0-or-later
// The page's browser tests run on the system's Chromium (Debian's package); Playwright downloads no
// browser. run-tests sets the paths of the built page, the printer and the sample card.
import { defineConfig } from '@playwright/test';

export const chromiumArgs = [
  '--no-sandbox',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--no-first-run',
  '--disable-quic',
];

export default defineConfig({
  testDir: 'tests',
  outputDir: process.env.SHEETLARK_TEST_OUTPUT ?? 'test-results',
  fullyParallel: false,
  workers: 1,
  reporter: [['list']],
  forbidOnly: true,
  timeout: 60_000,
  use: {
    browserName: 'chromium',
    headless: true,
    launchOptions: {
      executablePath: process.env.SHEETLARK_CHROMIUM ?? '/usr/bin/chromium',
      args: chromiumArgs,
    },
  },
});
