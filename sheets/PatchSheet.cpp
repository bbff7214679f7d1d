// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/PatchSheet.h"

#include "device/FilePath.h"
#include "sheets/CosmGtrAmpSheet.h"
#include "sheets/DisplayText.h"
#include "sheets/MasterToolKitSheet.h"
#include "sheets/SheetTextLines.h"
#include "sheets/ValueTables.h"
#include "sheets/ValueText.h"
#include "sheets/VocalMultiSheet.h"

namespace sheetlark {

namespace {

constexpr int kCosmGtrAmp = 0;
constexpr int kVocalMulti = 1;
constexpr int kMasterToolKit = 2;
static_assert(kAlgorithmNames.size() == kMasterToolKit + 1, "every named algorithm has a sheet");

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

std::optional<std::string> AlgorithmName(std::int32_t algorithm)
{
    if (algorithm < 0 || algorithm >= static_cast<std::int32_t>(kAlgorithmNames.size()))
        return std::nullopt;
    return std::string(kAlgorithmNames[static_cast<std::size_t>(algorithm)]);
}

std::vector<SheetBlock> AlgorithmBlocks(const PatchRecord& record)
{
    switch (Algorithm(record)) {
    case kCosmGtrAmp:
        return CosmGtrAmpBlocks(record);
    case kVocalMulti:
        return VocalMultiBlocks(record);
    case kMasterToolKit:
        return MasterToolKitBlocks(record);
    default:
        return {};
    }
}

} // namespace

std::string FolderName(std::string_view effectsFileName)
{
    return std::string(LastComponent(FolderOf(effectsFileName)));
}

std::string SongText(std::span<const std::uint8_t> songInfo)
{
    return DisplayText(CharsToText(songInfo, kSongNameChars));
}

std::string FolderText(std::string_view effectsFileName, std::optional<std::string_view> folderName)
{
    return FileSystemText(folderName ? std::string(*folderName) : FolderName(effectsFileName));
}

std::string FolderAndFileName(std::string_view effectsFileName)
{
    return FolderText(effectsFileName) + "/" + FileSystemText(LastComponent(effectsFileName));
}

SheetHead PatchSheetHead(const SheetContext& context, const PatchRecord& record)
{
    const std::int32_t algorithm = Algorithm(record);
    return {context.bank, context.number, PatchName(record), SongText(context.songInfo),
        FolderText(context.effectsFileName, context.folderName), algorithm, AlgorithmName(algorithm)};
}

StructuredSheet PatchSheetData(const SheetContext& context, const PatchRecord& record)
{
    return {PatchSheetHead(context, record), AlgorithmBlocks(record)};
}

SheetLines PatchHeaderLines(const SheetContext& context, const PatchRecord& record)
{
    return HeadLines(PatchSheetHead(context, record));
}

SheetLines PatchSheetLines(const SheetContext& context, const PatchRecord& record)
{
    return SheetTextLines(PatchSheetData(context, record));
}

std::string PatchListRow(int number, const PatchRecord& record)
{
    return ZeroPadText(number, 3) + "  " + PatchName(record);
}

std::string PatchTitle(int bank, int number, const PatchRecord& record)
{
    std::string title(effects_layout::kBankCaptions.at(static_cast<std::size_t>(bank)));
    title += ' ';
    title += ZeroPadText(number, 3);
    std::string name = PatchName(record);
    name.erase(name.find_last_not_of(' ') + 1);
    if (!name.empty())
        title += ' ' + name;
    return title;
}

} // namespace sheetlark
