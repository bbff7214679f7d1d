// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "device/EffectsFile.h"
#include "sheets/PatchSheet.h"

namespace sheetlark {

// A loaded effects file as the sheets need it: its banks, the song record read beside it, its
// absolute file name and what its Folder line names instead of its folder (SheetContext).
struct EffectsFileView {
    const PatchBanks& banks;
    std::span<const std::uint8_t> songInfo;
    std::string_view effectsFileName;
    std::uint64_t fileSize = 0; // the whole file's size in bytes
    std::optional<std::string_view> folderName {};
};

// Which patches: all, one bank or one patch of a bank (bank and number as PatchPosition counts them).
struct PatchSelection {
    std::optional<int> bank;
    std::optional<int> number;
};

// One patch of a file with everything shown of it.
struct FileSheet {
    int bank = 0;
    int number = 1;
    std::string listRow; // "GT 007  CLEAN"
    SheetLines lines;
};

// A list row prefixed by its tab caption and a blank: "GT 007  CLEAN".
std::string CaptionedListRow(int bank, int number, const PatchRecord& record);

// The selected patches in tab order, patch by patch.
std::vector<FileSheet> FileSheets(const EffectsFileView& file, PatchSelection selection = {});

// The data of the selected sheets in tab order, patch by patch.
std::vector<StructuredSheet> FileSheetData(const EffectsFileView& file, PatchSelection selection = {});

// The printer's text of the selected sheets: lines ended by "\n", two sheets apart by a line
// holding one form feed.
std::string SheetsDocumentText(const EffectsFileView& file, PatchSelection selection = {});

// The printer's text of the selected list rows, one per line.
std::string ListDocumentText(const PatchBanks& banks, PatchSelection selection = {});

} // namespace sheetlark
