// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sheetlark {

// Lines of a patch sheet, UTF-8, without line ends.
using SheetLines = std::vector<std::string>;

// A patch of a file. Every type that names a patch names it by these two fields.
struct PatchPosition {
    int bank = 0; // the bank's tab index: 0 GT, 1 MC, 2 LN, 3 EX, 4 MTK
    int number = 1; // counted from 1 within its bank, as the recorder's display shows it
    bool operator==(const PatchPosition&) const = default;
};

// What a sheet is written from besides its record.
struct SheetContext {
    int bank = 0; // as PatchPosition
    int number = 1;
    std::span<const std::uint8_t> songInfo; // the song record; its first 8 bytes are the song's name
    std::string_view effectsFileName; // absolute path of the effects file the sheet is written from
    // What the Folder line names in place of the file's folder: a snapshot names the card folder it
    // was taken from and when ("BR0 (snapshot 2026-12-17 08:49)"), not its dated folder.
    std::optional<std::string_view> folderName {};
};

} // namespace sheetlark
