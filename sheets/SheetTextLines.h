// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "sheets/SheetTypes.h"
#include "sheets/StructuredSheet.h"

// The text sheet: the lines the window's pane, the printer, the PDF, compare and find all show.
namespace sheetlark {

// "  ERROR: Unknown algorith [n]." for an algorithm without a sheet
std::string UnknownAlgorithmLine(std::int32_t algorithm);

// Lines 1 to 6: patch, empty, song, folder, algorithm, empty.
SheetLines HeadLines(const SheetHead& head);

// The blocks in order, each its heading line and its parameter lines, one empty line between two
// blocks and none after the last.
SheetLines BodyLines(std::span<const SheetBlock> blocks);

// Head lines, then the blocks or, for an algorithm without a sheet, the error line.
SheetLines SheetTextLines(const StructuredSheet& sheet);

// The same lines appended to text, each followed by a newline, as the printer writes them.
void AppendSheetText(std::string& text, const StructuredSheet& sheet);

} // namespace sheetlark
