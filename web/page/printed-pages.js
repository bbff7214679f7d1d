// SPDX-License-Identifier: GPL-3.0-or-later
// The printed pages: their elements, and how many sheet lines a page holds. That number is measured
// from the print style (print.css) rather than written here, so that the two cannot disagree: the
// page's body (the @page rule's size less its margins), less a page's header, over one sheet line,
// each taken from the same elements the pages are made of, laid out unseen with print.css's rules.

// The paper sizes an @page rule may name, portrait, in millimetres.
const PAPER_MILLIMETRES = {
  a5: [148, 210],
  a4: [210, 297],
  a3: [297, 420],
  b5: [176, 250],
  b4: [250, 353],
  'jis-b5': [182, 257],
  'jis-b4': [257, 364],
  letter: [215.9, 279.4],
  legal: [215.9, 355.6],
  ledger: [279.4, 431.8],
};
// A browser that keeps no page size in its style sheets prints on the user's own paper: Letter is
// the shorter of the two usual ones, so what fits it fits A4 too.
const USUAL_SHORTER_PAPER = 'letter';
// The lines of the sheet measured: enough that a fraction of a pixel per line cannot add up unseen.
const MEASURED_LINES = 20;

function pageHeader(page) {
  const header = document.createElement('header');
  const title = document.createElement('span');
  title.textContent = page.header;
  const number = document.createElement('span');
  number.textContent = page.pageNumber;
  header.append(title, number);
  return header;
}

// page: { header, pageNumber, lines }, one sheet or part of one.
export function sheetPage(page) {
  const section = document.createElement('section');
  section.className = 'print-page';
  const body = document.createElement('pre');
  body.textContent = page.lines.join('\n');
  section.append(pageHeader(page), body);
  return section;
}

// page: { header, pageNumber, columns: [{ lines, sheetStarts }] }. Each column's sheets are blocks
// of their own, so that the print style sets each sheet's Patch line apart from the sheet above it.
export function compactPage(page) {
  const section = document.createElement('section');
  section.className = 'print-page compact';
  const columns = document.createElement('div');
  columns.className = 'print-columns';
  for (const { lines, sheetStarts } of page.columns) {
    const column = document.createElement('div');
    column.className = 'print-column';
    const bounds = [0, ...sheetStarts, lines.length];
    for (let i = 0; i + 1 < bounds.length; i++) {
      const sheet = document.createElement('pre');
      sheet.textContent = lines.slice(bounds[i], bounds[i + 1]).join('\n');
      column.append(sheet);
    }
    columns.append(column);
  }
  section.append(pageHeader(page), columns);
  return section;
}

function* pageRules(rules) {
  for (const rule of rules) {
    if (rule instanceof CSSPageRule) yield rule;
    else if (rule.cssRules) yield* pageRules(rule.cssRules);
  }
}

// The page's size as CSS lengths, from the @page rule's size: one length for a square or two, or a
// paper's name, either way round.
function pageSize(size) {
  const words = size.trim().toLowerCase().split(/\s+/);
  const lengths = words.filter((word) => /^[\d.]/.test(word));
  if (lengths.length > 0) return { width: lengths[0], height: lengths[1] ?? lengths[0] };
  const named = words.find((word) => word in PAPER_MILLIMETRES) ?? USUAL_SHORTER_PAPER;
  const [shorter, longer] = PAPER_MILLIMETRES[named].map((mm) => `${mm}mm`);
  return words.includes('landscape') ? { width: longer, height: shorter } : { width: shorter, height: longer };
}

// The page's body as the print style sets it: { width, height } as CSS lengths.
function pageBody(styleSheets) {
  const rule = [...styleSheets].flatMap((sheet) => [...pageRules(sheet.cssRules)]).at(-1);
  const style = rule?.style;
  const { width, height } = pageSize(style?.getPropertyValue('size') || USUAL_SHORTER_PAPER);
  const margin = (side) => style?.getPropertyValue(`margin-${side}`) || '0px';
  return {
    width: `calc(${width} - ${margin('left')} - ${margin('right')})`,
    height: `calc(${height} - ${margin('top')} - ${margin('bottom')})`,
  };
}

// The whole lines of section's first sheet that fit below its header in a page's body.
function linesBelowHeader(section, bodyHeight) {
  const sheet = section.querySelector('pre').getBoundingClientRect();
  const top = sheet.top - section.getBoundingClientRect().top;
  return Math.floor((bodyHeight - top) / (sheet.height / MEASURED_LINES));
}

// { linesPerPage, compactLinesPerColumn, compactColumns } of the print style. pages: the element
// the printed pages go in, which is left empty.
export function measurePrintedPage(pages) {
  const body = pageBody(document.styleSheets);
  const header = 'BR0/Effects3.br1';
  const lines = Array.from({ length: MEASURED_LINES }, () => 'Patch:');
  const single = sheetPage({ header, pageNumber: 'page 1 of 1', lines });
  const compact = compactPage({ header, pageNumber: 'page 1 of 1', columns: [{ lines, sheetStarts: [] }] });
  pages.classList.add('measuring');
  pages.style.width = body.width;
  pages.style.height = body.height;
  pages.replaceChildren(single, compact);
  const bodyHeight = pages.getBoundingClientRect().height;
  const measured = {
    linesPerPage: linesBelowHeader(single, bodyHeight),
    compactLinesPerColumn: linesBelowHeader(compact, bodyHeight),
    compactColumns: getComputedStyle(compact.querySelector('.print-columns')).gridTemplateColumns.split(' ').length,
  };
  pages.replaceChildren();
  pages.classList.remove('measuring');
  pages.style.width = '';
  pages.style.height = '';
  return measured;
}
