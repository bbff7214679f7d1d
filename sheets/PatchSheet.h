// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "device/EffectsFile.h"
#include "sheets/SheetTypes.h"

namespace sheetlark {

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
