// SPDX-License-Identifier: GPL-3.0-or-later
// ESLint's checks of the page's modules, its build tools and its tests (make lint).
import js from '@eslint/js';
import globals from 'globals';

export default [
  { ignores: ['node_modules/', 'test-results/', 'playwright-report/'] },
  js.configs.recommended,
  {
    files: ['page/**/*.js'],
    languageOptions: { globals: { ...globals.browser } },
  },
  {
    files: ['tools/**/*.mjs', 'tests/**/*.js', 'bench/**/*.mjs', 'playwright.config.js'],
    languageOptions: { globals: { ...globals.node, ...globals.browser } },
  },
];
