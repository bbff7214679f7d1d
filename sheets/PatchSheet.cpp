// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/PatchSheet.h"

#include "device/FilePath.h"
#include "sheets/CosmGtrAmpSheet.h"
#include "sheets/DisplayText.h"
#include "sheets/MasterToolKitSheet.h"
#include "sheets/ValueTables.h"
#include "sheets/ValueText.h"
#include "sheets/VocalMultiSheet.h"

namespace sheetlark {

namespace {

constexpr int kCosmGtrAmp = 0;
constexpr int kVocalMulti = 1;
constexpr int kMasterToolKit = 2;

constexpr std::size_t kSongNameChars = 8;

std::string PatchName(const PatchRecord& record)
{
    const auto field = record.WordField(effects_layout::kNameWord, effects_layout::kNameWords);
    return DisplayText(WordsToText(field, effects_layout::kNameWords));
}

std::int32_t Algorithm(const PatchRecord& record)
{
    return record.Word(effects_layout::kAlgorithmWord);
}

std::string PatchLine(const SheetContext& context, const PatchRecord& record)
{
    return "Patch: " + NameText(context.bankIndex, BankNames) + ZeroPadText(context.patchNumber, 2) + ":"
        + PatchName(record);
}

std::string SongLine(const SheetContext& context)
{
    return "Song: " + DisplayText(CharsToText(context.songInfo, kSongNameChars));
}

std::string FolderLine(const SheetContext& context)
{
    return "Folder: "
        + FileSystemText(context.folderName ? std::string(*context.folderName) : FolderName(context.effectsFileName));
}

std::string AlgorithmLine(const PatchRecord& record)
{
    return "Algorithm: " + NameText(Algorithm(record), AlgorithmNames);
}

SheetLines AlgorithmLines(const PatchRecord& record)
{
    switch (Algorithm(record)) {
    case kCosmGtrAmp:
        return CosmGtrAmpLines(record);
    case kVocalMulti:
        return VocalMultiLines(record);
    case kMasterToolKit:
        return MasterToolKitLines(record);
    default:
        return {UnknownAlgorithmLine(Algorithm(record))};
    }
}

} // namespace

std::string FolderName(std::string_view effectsFileName)
{
    return std::string(LastComponent(FolderOf(effectsFileName)));
}

SheetLines PatchHeaderLines(const SheetContext& context, const PatchRecord& record)
{
    return {PatchLine(context, record), "", SongLine(context), FolderLine(context), AlgorithmLine(record), ""};
}

std::string UnknownAlgorithmLine(std::int32_t algorithm)
{
    // "algorith" is the recorder program's own spelling.
    return "  ERROR: Unknown algorith [" + NumberText(algorithm) + "].";
}

SheetLines PatchSheetLines(const SheetContext& context, const PatchRecord& record)
{
    SheetLines lines = PatchHeaderLines(context, record);
    SheetLines body = AlgorithmLines(record);
    lines.insert(lines.end(), std::make_move_iterator(body.begin()), std::make_move_iterator(body.end()));
    return lines;
}

std::string PatchListRow(int patchNumber, const PatchRecord& record)
{
    return ZeroPadText(patchNumber, 3) + "  " + PatchName(record);
}

} // namespace sheetlark
