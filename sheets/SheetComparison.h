// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "sheets/FileSheets.h"
#include "sheets/PatchSheet.h"

namespace sheetlark {

enum class RowKind {
    Same, // a line both sheets hold
    Changed, // a line of each sheet with the same label and different values
    OnlyInFirst,
    OnlyInSecond,
};

inline constexpr std::size_t kNoLine = static_cast<std::size_t>(-1);

// One row of a comparison; first and second index the lines of the two sheets, kNoLine on the
// side that has no line in this row.
struct ComparisonRow {
    RowKind kind = RowKind::Same;
    std::size_t first = kNoLine;
    std::size_t second = kNoLine;
    bool operator==(const ComparisonRow&) const = default;
};

// The Song and Folder lines (the third and fourth lines) say where a file lies, not what the patch
// is: comparing and finding leave them out.
bool IsLocationLine(std::size_t lineIndex);

// A line's label: the text up to and including its first ": ", or "" when it has none.
std::string_view LineLabel(std::string_view line);

// The two sheets' lines aligned by their longest common subsequence, leaving out the Song and Folder
// lines. Between two common lines, a line only in the first and one only in the second that carry
// the same non-empty label pair up as a changed row. Time and memory grow with the product of the
// two sheets' line counts, a few dozen each.
std::vector<ComparisonRow> CompareSheets(const SheetLines& first, const SheetLines& second);

bool SheetsDiffer(const SheetLines& first, const SheetLines& second);

// The places, in both lists, of the sheets that differ between two files' sheets of the same patches
// (as FileSheets gives them, in tab order).
std::vector<std::size_t> DifferingSheets(
    const std::vector<FileSheet>& oldSheets, const std::vector<FileSheet>& newSheets);

// The label of the block that holds a sheet's line: the text before the first ":" of the nearest
// line at or above it that starts in the first column, or "Patch" for the six header lines (patch,
// song, folder, algorithm).
std::string_view BlockLabel(const SheetLines& lines, std::size_t lineIndex);

// A run of rows that a comparison shows together: its differences with up to two common rows of
// context on either side, apart from the next run by at least one common row that is not shown.
// Rows [firstRow, endRow) of the comparison; label is the BlockLabel of the run's first difference,
// in the sheet that line comes from.
struct ComparisonHunk {
    std::size_t firstRow = 0;
    std::size_t endRow = 0;
    std::string label;
    bool operator==(const ComparisonHunk&) const = default;
};
std::vector<ComparisonHunk> ComparisonHunks(
    const std::vector<ComparisonRow>& rows, const SheetLines& oldLines, const SheetLines& newLines);

// The text of a comparison as the printer shows it: header, then for each hunk "@@ " and its label,
// then "- " and the line for a line only in the old sheet, "+ " and the line for one only in the new
// (a changed row gives both, old first), and "  " and the line for a common line of its context;
// each line ended by "\n". Empty when the sheets do not differ.
std::string ComparisonText(std::string_view header, const SheetLines& oldLines, const SheetLines& newLines);

} // namespace sheetlark
