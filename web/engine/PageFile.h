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
#include "sheets/PatchSheet.h"
#include "sheets/SheetComparison.h"
#include "sheets/SheetPages.h"

namespace sheetlark::web {

// One patch found: where it is and what the find results show for it: its list row, then each
// matching line without its leading and trailing blanks.
struct FoundPatch {
    int bank = 0;
    int number = 1;
    std::string listRow;
    std::vector<std::string> lines;
};

// What a find found: the patches and their count in words ("6 patches, 9 lines").
struct FoundPatches {
    std::vector<FoundPatch> patches;
    std::string count;
};

// A patch whose sheet differs between two files: where it is, its captioned row in the second file
// and its changes on one line, in the sheet's words ("Volume 70 -> 55").
struct DifferingPatch {
    int bank = 0;
    int number = 1;
    std::string listRow;
    std::string changes;
};

// An effects file handed to the page as bytes, with its song file when there is one and the name of
// the folder that holds it when the browser told it. The browser gives no path, so the sheets are
// written as for "/<folder>/<file name>", or "/<file name>" when the folder is not known: then the
// Folder line names no folder, as for a file directly in "/".
class PageFile {
public:
    // effects holds the file's first bytes (at least the 33418 an effects file holds, when it has
    // them); fileSize is the whole file's size, for the wrong-size warning; changed is the day the
    // file was last changed, when the browser told it, for the names proposed for saved sheets.
    PageFile(std::span<const std::uint8_t> effects, std::uint64_t fileSize,
        std::optional<std::span<const std::uint8_t>> song, std::string_view fileName,
        std::optional<std::string_view> folderName, std::optional<SheetsDay> changed = {});

    std::uint64_t FileSize() const { return fileSize_; }
    std::string Warning() const;
    // The status line: the file's name and the folder that holds it, or why no folder is named.
    std::string Status() const;

    // The rows of a bank's list: "007  CLEAN".
    std::vector<std::string> ListRows(int bank) const;
    std::string ListRow(int bank, int number) const;
    std::string CaptionedRow(int bank, int number) const;
    SheetLines Sheet(int bank, int number) const;
    StructuredSheet SheetData(int bank, int number) const;
    // What the page says when a patch's sheet was copied: "Copied GT 003 BLUESY".
    std::string CopiedMessage(int bank, int number) const;

    // The printer's text of the selected patches in a format of OutputFormats(); "" for an unknown id.
    std::string Document(std::string_view formatId, PatchSelection selection) const;
    // The name proposed for these sheets in this format, or for the printed PDF with extension
    // ".pdf": which card and when, "BR0-LARKSONG-2026-12-17-GT03.txt".
    std::string DocumentFileName(std::string_view formatId, PatchSelection selection) const;
    std::string SheetsFileName(std::string_view extension, PatchSelection selection) const;

    // Writes every sheet of the file the first time, then only searches them.
    FoundPatches Find(std::string_view text) const;

    std::vector<SheetPage> Pages(PatchSelection selection, std::size_t linesPerPage) const;
    std::vector<SheetPage> CompactPages(
        PatchSelection selection, std::size_t linesPerColumn, std::size_t columnsPerPage) const;

    // The patches whose sheets differ from the same patches of other, in bank order.
    std::vector<DifferingPatch> DifferingPatches(const PageFile& other) const;

    bool IsPatch(int bank, int number) const;

private:
    EffectsFileView View() const { return {banks_, song_, effectsFileName_, fileSize_}; }
    const PatchRecord& Record(int bank, int number) const;
    SheetContext Context(int bank, int number) const;
    const std::vector<FileSheet>& AllSheets() const;

    std::string effectsFileName_;
    std::string shownName_;
    std::optional<std::string> folderName_;
    std::uint64_t fileSize_ = 0;
    PatchBanks banks_;
    SongInfo song_ {};
    std::optional<SheetsDay> changed_;
    mutable std::vector<FileSheet> allSheets_; // what find and the differing patches read, written once
};

// Two patches side by side: the rows of CompareSheets over both sheets and the comparison's text as
// the printer's --diff shows it, headed by the second patch's captioned row.
struct PatchComparison {
    SheetLines first;
    SheetLines second;
    std::vector<ComparisonRow> rows;
    std::string text;
};

// A sheet line as a row shows it among other blocks' rows, when only the differences are shown: a
// parameter's line headed by its block ("Preamp Volume: 70"); a block's own line and the head's
// lines as they are.
std::string LineInItsBlock(const SheetLines& lines, std::size_t lineIndex);

PatchComparison ComparePatches(const PageFile& firstFile, int firstBank, int firstPatch, const PageFile& secondFile,
    int secondBank, int secondPatch);

} // namespace sheetlark::web
