#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "device/EffectsFile.h"

namespace sheetlark {

// Lines of a patch sheet, UTF-8, without line ends.
using SheetLines = std::vector<std::string>;

// What a sheet is written from besides its record.
struct SheetContext {
    int bankIndex = 0; // 0 GT .. 4 MTK, the tab's index
    int patchNumber = 1; // row index + 1
    std::span<const std::uint8_t> songInfo; // the song record; its first 8 bytes are the song's name
    std::string_view effectsFileName; // absolute path of the last accepted effects file
};

// The name of the folder that holds the effects file: "" for a file directly in "/".
std::string FolderName(std::string_view effectsFileName);

// Lines 1 to 6: patch, empty, song, folder, algorithm, empty.
SheetLines PatchHeaderLines(const SheetContext& context, const PatchRecord& record);

// "  ERROR: Unknown algorith [n]." for an algorithm without a sheet
std::string UnknownAlgorithmLine(std::int32_t algorithm);

// Header lines, then the algorithm's lines or the error line: the whole sheet.
SheetLines PatchSheetLines(const SheetContext& context, const PatchRecord& record);

// A row of a patch list: "007  CLEAN"
std::string PatchListRow(int patchNumber, const PatchRecord& record);

} // namespace sheetlark
