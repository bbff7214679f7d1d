// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sheets/FileSheets.h"

namespace sheetlark {

// The size of the biggest sheet: the painter picks the font size that fits it on a page.
struct SheetsExtent {
    std::size_t longestLine = 0; // in characters (code points), not bytes
    std::size_t mostLines = 0; // lines of the longest sheet
};

SheetsExtent MeasureSheets(const std::vector<FileSheet>& sheets);

// One printed page: its header, its number and the sheet lines it holds.
struct SheetPage {
    std::string header; // "BR0/Effects3.br1"
    std::string pageNumber; // "page 3 of 130"
    std::size_t sheetIndex = 0; // which of the sheets it shows (the first one, on a compact page)
    std::vector<std::string> lines;
    // A compact page's columns side by side, each holding whole sheets apart by a blank line; empty
    // on a page of one sheet, which holds its lines above.
    std::vector<std::vector<std::string>> columns;
    // For each column, the blank lines that part one sheet from the next, where a rule sets each
    // sheet's "Patch:" line apart from the sheet before it. A sheet's own blank lines are not among them.
    std::vector<std::vector<std::size_t>> partings;
};

// Name proposed for a file that holds the chosen sheets: the folder, then the bank and patch as the
// sheets write them: "BR0-GT03.pdf" for one patch, "BR0-GT.pdf" for a bank, "BR0.pdf" for the whole
// file; without a folder (a file directly in "/") "GT03.pdf", "GT.pdf" and "sheets.pdf".
std::string ChosenSheetsFileName(
    std::string_view effectsFileName, const PatchSelection& selection, std::string_view extension);

// A calendar day, for a proposed file name.
struct SheetsDay {
    int year = 0;
    int month = 1;
    int day = 1;
};

// The same name telling which card and when: the folder, the song's name (as SongText gives it; its
// blanks at the end dropped, and a character a file name should not hold made "_"), the day, then the
// bank and patch: "BR0-LARKSONG-2026-12-17-GT.pdf". An empty song or no day leaves its part out.
std::string CardSheetsFileName(std::string_view effectsFileName, std::string_view songText,
    std::optional<SheetsDay> day, const PatchSelection& selection, std::string_view extension);

// Every sheet starts a page. A sheet longer than linesPerPage goes on over the following pages
// instead of being clipped; an empty sheet still gets its page. linesPerPage below 1 counts as 1.
std::vector<SheetPage> LayOutPages(
    const std::vector<FileSheet>& sheets, std::string_view effectsFileName, std::size_t linesPerPage);

// The compact layout: sheets one below the other in columns of at most linesPerColumn lines, a
// blank line between two sheets, and columnsPerPage columns a page. A sheet never starts in a column
// that cannot hold it whole; only a sheet longer than a whole column goes on over the next columns.
// Both counts below 1 count as 1.
std::vector<SheetPage> LayOutCompactPages(const std::vector<FileSheet>& sheets, std::string_view effectsFileName,
    std::size_t linesPerColumn, std::size_t columnsPerPage);

} // namespace sheetlark
