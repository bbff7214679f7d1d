// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sheets/FileSheets.h"
#include "sheets/PatchSheet.h"

namespace sheetlark {

// Where a text was found: the line's index in its sheet, and the byte offset and length of the
// matched text in that UTF-8 line.
struct LineMatch {
    std::size_t line = 0;
    std::size_t offset = 0;
    std::size_t length = 0;
    bool operator==(const LineMatch&) const = default;
};

// A text to find in sheet lines whatever its letter case: ASCII letters and the Latin-1 capitals
// U+00C0 to U+00DE (but U+00D7, the multiplication sign) match their small letters. Folding keeps
// every byte's length, so an offset in the folded line is the offset in the line itself.
class TextFinder {
public:
    explicit TextFinder(std::string_view text);

    // The first match in line; never one for an empty text.
    std::optional<LineMatch> FindInLine(std::string_view line) const;

    // The first match in each line of a sheet but the Song and Folder lines, in line order.
    std::vector<LineMatch> FindInSheet(const SheetLines& lines) const;

private:
    std::string folded_;
};

// A patch of a file that holds the text, with its matching lines.
struct PatchMatch {
    int bank = 0;
    int number = 1;
    std::size_t sheet = 0; // index into the sheets searched
    std::vector<LineMatch> lines;
};

// The patches whose sheets hold text, in the order of sheets.
std::vector<PatchMatch> FindPatches(const std::vector<FileSheet>& sheets, std::string_view text);

// What is shown of a found patch: its captioned list row, then each matching line indented by two
// blanks ("GT 005  SKYLARK", "  Patch: GT05:SKYLARK").
std::vector<std::string> FoundLines(const FileSheet& sheet, const PatchMatch& match);

// How much was found, as the find results count it: "6 patches, 9 lines", "1 patch, 1 line".
std::string FoundCountText(const std::vector<PatchMatch>& matches);

} // namespace sheetlark
