#pragma once

#include <string>
#include <vector>

#include "app/PatchBrowser.h"
#include "device/EffectsFile.h"
#include "device/SongInfo.h"

namespace sheetlark {

// The effects file the window shows: its absolute name, its banks and the song record beside it.
// The sheets name the song and the file's folder from here.
struct EffectsDocument {
    std::string fileName;
    PatchBanks banks;
    SongInfoHead songHead {};
    SongInfo song {};

    const PatchRecord* record(PatchPosition position) const;

    // The sheet of a patch, as the printer writes it; empty when the position holds no patch.
    std::vector<std::string> sheet(PatchPosition position) const;
};

} // namespace sheetlark
