// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "device/EffectsFile.h"
#include "sheets/SheetTextLines.h"
#include "sheets/SheetTypes.h"
#include "sheets/StructuredSheet.h"

namespace sheetlark {

// The name of the folder that holds the effects file: "" for a file directly in "/".
std::string FolderName(std::string_view effectsFileName);

// The song's name as the Song line shows it, blanks kept; songInfo is the song record.
std::string SongText(std::span<const std::uint8_t> songInfo);

// The Folder line's text: folderName when there is one (SheetContext::folderName), otherwise the
// name of the folder that holds the effects file.
std::string FolderText(std::string_view effectsFileName, std::optional<std::string_view> folderName = {});

// The folder and the file's name, "BR0/Effects3.br1" ("/Effects3.br1" for a file directly in "/"),
// shown as the Folder line shows names: what tells two cards' files apart in a title or a page header.
std::string FolderAndFileName(std::string_view effectsFileName);

// The head of a patch's sheet: which patch, its name, the song and folder, its algorithm.
SheetHead PatchSheetHead(const SheetContext& context, const PatchRecord& record);

// The whole sheet of a patch as data: its head and its algorithm's blocks.
StructuredSheet PatchSheetData(const SheetContext& context, const PatchRecord& record);

// Lines 1 to 6: patch, empty, song, folder, algorithm, empty.
SheetLines PatchHeaderLines(const SheetContext& context, const PatchRecord& record);

// Header lines, then the algorithm's lines or the error line: the whole sheet as text.
SheetLines PatchSheetLines(const SheetContext& context, const PatchRecord& record);

// A row of a patch list: "007  CLEAN"
std::string PatchListRow(int number, const PatchRecord& record);

// A patch named in a sentence, "GT 003 BLUESY": its tab's caption, its number and its name without
// the blanks that pad it; bank and number as PatchPosition counts them.
std::string PatchTitle(int bank, int number, const PatchRecord& record);

} // namespace sheetlark
