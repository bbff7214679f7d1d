// SPDX-License-Identifier: GPL-3.0-or-later
// Folds the page into one HTML file: its style sheets become <style> elements, its script modules,
// the engine's module and its WebAssembly (as base64) one inline module script, and a
// Content-Security-Policy that names the hashes of exactly those two inline texts and allows no
// connection at all.
//
// fflate (npm, MIT License), the zip reader and writer of Save History As and Open History, is bundled
// in by esbuild, only the functions the page imports; esbuild then minifies the whole script, which
// keeps the page within its size.
//
// The page's modules follow a small discipline that keeps this folding simple: imports name their
// bindings (`import { a, b } from './x.js';`, on one line or as Prettier wraps a long one, or
// `import x from './x.mjs';`), exports are
// `export function|async function|class|const NAME` or `export default NAME;`, and nothing is
// exported under another name.
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, resolve } from 'node:path';
import { parseArgs } from 'node:util';

const { values: options } = parseArgs({
  options: {
    page: { type: 'string' },
    engine: { type: 'string' },
    wasm: { type: 'string' },
    version: { type: 'string' },
    'node-modules': { type: 'string' },
    esbuild: { type: 'string' },
    out: { type: 'string' },
  },
});
for (const name of ['page', 'engine', 'wasm', 'version', 'node-modules', 'esbuild', 'out']) {
  if (!options[name]) {
    console.error(`build-page: --${name} is missing`);
    process.exit(2);
  }
}

const pageDir = dirname(resolve(options.page));
// The page's modules import the engine by this name; the build hands over the file emscripten wrote.
const engineSpecifier = './sheetlark-engine.mjs';
// and its WebAssembly by this one, a module whose one export is the WebAssembly as base64. The engine
// is handed the bytes, so it never fetches them (a fetch, even of a data: address, is a connection).
const wasmSpecifier = './sheetlark-engine-wasm.js';

// The page imports the zip library by its package name.
const fflateSpecifier = 'fflate';

const importLine = /^import\s+(?:\{([^}]*)\}|([A-Za-z_$][\w$]*))\s+from\s+'([^']+)';\s*$/;
const exportDeclaration = /^export\s+((?:async\s+)?function\*?|class|const|let)\s+([A-Za-z_$][\w$]*)/;
const exportDefault = /^export\s+default\s+([A-Za-z_$][\w$]*);\s*$/;

const modules = new Map(); // path -> { variable, code }
const ordered = []; // each module after the modules it imports
let counter = 0;

function moduleVariable(path) {
  return `module${counter++}_${path.replace(/^.*\//, '').replace(/\W/g, '_')}`;
}

function foldWasm() {
  if (modules.has(wasmSpecifier)) return modules.get(wasmSpecifier).variable;
  const variable = moduleVariable('engine_wasm');
  const base64 = readFileSync(options.wasm).toString('base64');
  const module = { variable, code: `const ${variable} = { wasmBase64: '${base64}' };` };
  modules.set(wasmSpecifier, module);
  ordered.push(module);
  return variable;
}

function esbuild(args, input, cwd) {
  return execFileSync(options.esbuild, args, { input, cwd, encoding: 'utf8', maxBuffer: 64 << 20 });
}

// names: the import's bindings, "zipSync, unzipSync".
function foldFflate(names) {
  if (modules.has(fflateSpecifier)) throw new Error('the page imports fflate in one module only');
  const variable = moduleVariable('fflate');
  const bundled = esbuild(
    ['--bundle', '--minify', '--format=iife', `--global-name=${variable}_exports`, '--log-level=warning'],
    `export { ${names} } from 'fflate';\n`,
    dirname(resolve(options['node-modules'])),
  );
  const code =
    `const ${variable} = (() => {\n// fflate, MIT License, Copyright (c) 2023 Arjun Barrett\n` +
    `${bundled}\nreturn ${variable}_exports;\n})();`;
  const module = { variable, code };
  modules.set(fflateSpecifier, module);
  ordered.push(module);
  return variable;
}

function fold(path) {
  if (modules.has(path)) return modules.get(path).variable;
  const variable = moduleVariable(path);
  modules.set(path, { variable, code: null });
  const exported = [];
  const body = [];
  // An import Prettier wrapped over several lines is read as the one line it stands for.
  const text = readFileSync(path, 'utf8').replace(
    /^import\s*\{([^}]*)\}\s*from\s*/gm,
    (_, names) =>
      `import { ${names
        .split(',')
        .map((name) => name.trim())
        .filter(Boolean)
        .join(', ')} } from `,
  );
  for (const line of text.split('\n')) {
    const imported = importLine.exec(line);
    if (imported) {
      const [, named, defaultName, specifier] = imported;
      const source =
        specifier === wasmSpecifier
          ? foldWasm()
          : specifier === fflateSpecifier
            ? foldFflate(named)
            : fold(specifier === engineSpecifier ? resolve(options.engine) : resolve(dirname(path), specifier));
      body.push(
        named !== undefined
          ? `const {${named.replace(/\bas\b/g, ':')}} = ${source};`
          : `const ${defaultName} = ${source}.default;`,
      );
      continue;
    }
    if (/^\s*import\s/.test(line) && !line.includes('import.meta')) {
      throw new Error(`${path}: an import the page builder does not understand: ${line}`);
    }
    const declared = exportDeclaration.exec(line);
    if (declared) {
      exported.push(declared[2]);
      body.push(line.replace(/^export\s+/, ''));
      continue;
    }
    const defaulted = exportDefault.exec(line);
    if (defaulted) {
      exported.push(`default: ${defaulted[1]}`);
      continue;
    }
    body.push(line);
  }
  const module = modules.get(path);
  module.code = `const ${variable} = (() => {\n${body.join('\n')}\nreturn { ${exported.join(', ')} };\n})();`;
  ordered.push(module);
  return variable;
}

function inlineScript(html) {
  const tag = /<script type="module" src="([^"]+)"><\/script>/;
  const found = tag.exec(html);
  if (!found) throw new Error('the page has no module script to fold in');
  fold(resolve(pageDir, found[1]));
  const script = esbuild(['--minify', '--format=esm', '--log-level=warning'], ordered.map((m) => m.code).join('\n'));
  if (/<\/script/i.test(script)) throw new Error('a script module holds "</script", which would end the inline script');
  return { html: html.replace(tag, () => '<script type="module">%SCRIPT%</script>'), script };
}

function inlineStyles(html) {
  const link = /[ \t]*<link rel="stylesheet" href="([^"]+)"(?: media="([^"]+)")?\s*\/?>\n?/g;
  let style = '';
  const stripped = html.replace(link, (_, href, media) => {
    const css = readFileSync(resolve(pageDir, href), 'utf8');
    style += media ? `@media ${media} {\n${css}\n}\n` : `${css}\n`;
    return '';
  });
  return { html: stripped.replace('</head>', '<style>%STYLE%</style>\n</head>'), style };
}

function hash(text) {
  return `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;
}

let html = readFileSync(options.page, 'utf8').replaceAll('%VERSION%', options.version);
const styled = inlineStyles(html);
const scripted = inlineScript(styled.html);
const policy = [
  "default-src 'none'",
  `script-src ${hash(scripted.script)} 'wasm-unsafe-eval'`,
  `style-src ${hash(styled.style)}`,
  "img-src 'none'",
  "connect-src 'none'",
  "base-uri 'none'",
  "form-action 'none'",
].join('; ');
html = scripted.html
  .replace('%CONTENT_SECURITY_POLICY%', policy)
  .replace('%STYLE%', () => styled.style)
  .replace('%SCRIPT%', () => scripted.script);
if (html.includes('%CONTENT_SECURITY_POLICY%') || !html.includes(policy)) {
  throw new Error('the page has no place for its Content-Security-Policy');
}
mkdirSync(dirname(resolve(options.out)), { recursive: true });
writeFileSync(options.out, html);
