// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "device/EffectsFile.h"
#include "device/SongInfo.h"
#include "sheets/FileSheets.h"

namespace sheetlark {

// A stretch of one line of the sheet, in UTF-16 units as the window counts its text.
struct TextMark {
    int line = 0;
    int start = 0;
    int length = 0;
};

// An effects file as the window and the printer show it: its absolute name, its banks, the song
// record beside it and the file's size. The sheets name the song and the file's folder from here; a
// snapshot's sheets name the card folder it was taken from, and when (folderName, set by the window).
struct EffectsDocument {
    std::string fileName;
    std::uint64_t fileSize = 0; // the whole file's size, which the JSON sheets give
    std::optional<std::string> folderName; // SheetContext::folderName
    PatchBanks banks;
    SongInfoHead songHead {};
    SongInfo song {};

    const PatchRecord* Record(PatchPosition position) const;

    // The sheet of a patch, as the printer writes it; empty when the position holds no patch.
    std::vector<std::string> Sheet(PatchPosition position) const;

    // The captioned list row of a patch ("GT 007  CLEAN"); empty when the position holds no patch.
    std::string CaptionedRow(PatchPosition position) const;

    EffectsFileView View() const
    {
        return {.banks = banks,
            .songInfo = song,
            .effectsFileName = fileName,
            .fileSize = fileSize,
            .folderName = folderName ? std::optional<std::string_view>(*folderName) : std::nullopt};
    }
};

// Reads an effects file and the song file beside it into document, in the window's order: the song
// file first. A file that does not open leaves the banks as they were. The files are opened by
// fileName; the document is named shownName (the absolute name) when given, else fileName.
EffectsLoadResult LoadEffectsDocument(
    const std::string& fileName, EffectsDocument& document, const std::string& shownName = {});

} // namespace sheetlark
