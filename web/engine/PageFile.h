// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "device/EffectsFile.h"
#include "device/SongInfo.h"
#include "sheets/FileSheets.h"
#include "sheets/PatchFinder.h"
#include "sheets/SheetComparison.h"
#include "sheets/SheetPages.h"

namespace sheetlark::web {

// The warning the window gives for an effects file that does not hold exactly 33418 bytes, or "".
std::string WrongSizeWarning(std::string_view fileName, std::uint64_t fileSize);

// One patch found: where it is and the row the find results show for it (list row, then the first
// matching line without its leading and trailing blanks).
struct FoundPatch {
    int bankIndex = 0;
    int patchNumber = 1;
    std::string listRow;
    std::string line;
};

// An effects file handed to the page as bytes, with its song file when there is one and the name of
// the folder that holds it when the browser told it. The browser gives no path, so the sheets are
// written as for "/<folder>/<file name>", or "/<file name>" when the folder is not known: then the
// Folder line names no folder, as for a file directly in "/".
class PageFile {
public:
    // effects holds the file's first bytes (at least the 33418 an effects file holds, when it has
    // them); fileSize is the whole file's size, for the wrong-size warning.
    PageFile(std::span<const std::uint8_t> effects, std::uint64_t fileSize,
        std::optional<std::span<const std::uint8_t>> song, std::string_view fileName,
        std::optional<std::string_view> folderName);

    std::uint64_t FileSize() const { return fileSize_; }
    std::string Warning() const;
    // The status line: the file's name and the folder that holds it, or why no folder is named.
    std::string Status() const;

    // The rows of a bank's list: "007  CLEAN".
    std::vector<std::string> ListRows(int bankIndex) const;
    std::string ListRow(int bankIndex, int patchNumber) const;
    std::string CaptionedRow(int bankIndex, int patchNumber) const;
    SheetLines Sheet(int bankIndex, int patchNumber) const;

    // The printer's text of the selected patches in a format of OutputFormats(); "" for an unknown id.
    std::string Document(std::string_view formatId, PatchSelection selection) const;
    // The name the window proposes for these sheets in this format: "BR0-GT03.txt", "BR0-GT.txt", "BR0.txt".
    std::string DocumentFileName(std::string_view formatId, PatchSelection selection) const;

    // Writes every sheet of the file the first time, then only searches them.
    std::vector<FoundPatch> Find(std::string_view text) const;

    std::vector<SheetPage> Pages(PatchSelection selection, std::size_t linesPerPage) const;

    bool IsPatch(int bankIndex, int patchNumber) const;

private:
    EffectsFileView View() const { return {banks_, song_, effectsFileName_, fileSize_}; }
    const PatchRecord& Record(int bankIndex, int patchNumber) const;

    std::string effectsFileName_;
    std::string shownName_;
    std::optional<std::string> folderName_;
    std::uint64_t fileSize_ = 0;
    PatchBanks banks_;
    SongInfo song_ {};
    mutable std::vector<FileSheet> allSheets_; // what find searches, written at the first find
};

// Two patches side by side: the rows of CompareSheets over both sheets and the comparison's text as
// the printer's --diff shows it, headed by the second patch's captioned row.
struct PatchComparison {
    SheetLines first;
    SheetLines second;
    std::vector<ComparisonRow> rows;
    std::string text;
};

PatchComparison ComparePatches(const PageFile& firstFile, int firstBank, int firstPatch, const PageFile& secondFile,
    int secondBank, int secondPatch);

} // namespace sheetlark::web
