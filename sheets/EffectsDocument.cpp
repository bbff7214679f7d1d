// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/EffectsDocument.h"

#include "sheets/PatchSheet.h"

namespace sheetlark {

const PatchRecord* EffectsDocument::Record(PatchPosition position) const
{
    if (position.bank < 0 || position.bank >= effects_layout::kBankCount)
        return nullptr;
    const std::vector<PatchRecord>& bank = banks[static_cast<std::size_t>(position.bank)];
    if (position.number < 1 || position.number > static_cast<int>(bank.size()))
        return nullptr;
    return &bank[static_cast<std::size_t>(position.number - 1)];
}

std::vector<std::string> EffectsDocument::Sheet(PatchPosition position) const
{
    const PatchRecord* patch = Record(position);
    if (!patch)
        return {};
    return PatchSheetLines(SheetContext {position.bank, position.number, song, fileName, View().folderName}, *patch);
}

std::string EffectsDocument::CaptionedRow(PatchPosition position) const
{
    const PatchRecord* patch = Record(position);
    if (!patch)
        return {};
    return CaptionedListRow(position.bank, position.number, *patch);
}

EffectsLoadResult LoadEffectsDocument(
    const std::string& fileName, EffectsDocument& document, const std::string& shownName)
{
    document.fileName = shownName.empty() ? fileName : shownName;
    ReadSongInfo(fileName, document.songHead, document.song);
    EffectsHeader header {};
    const EffectsLoadResult load = LoadEffectsBanks(fileName, document.banks, header);
    if (load.opened)
        document.fileSize = load.fileSize;
    return load;
}

} // namespace sheetlark
