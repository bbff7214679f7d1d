// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/engine/PageFile.h"

#include "sheets/DisplayText.h"
#include "sheets/SheetsCsv.h"
#include "sheets/SheetsJson.h"
#include "web/engine/PageMessages.h"

namespace sheetlark::web {

namespace {

using namespace effects_layout;

// Save Sheets As offers these, in this order.
constexpr std::array kOutputFormats = {
    OutputFormat {"text", "Text", ".txt", "text/plain;charset=utf-8", SheetsDocumentText},
    OutputFormat {"json", "JSON", ".json", "application/json", SheetsJsonText},
    OutputFormat {"csv", "CSV", ".csv", "text/csv;charset=utf-8", SheetsCsvText},
};

std::string_view Trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

const OutputFormat* FormatOf(std::string_view id)
{
    for (const OutputFormat& format : kOutputFormats) {
        if (format.id == id)
            return &format;
    }
    return nullptr;
}

} // namespace

std::span<const OutputFormat> OutputFormats()
{
    return kOutputFormats;
}

std::string WrongSizeWarning(std::string_view fileName, std::uint64_t fileSize)
{
    return sheetlark::WrongSizeWarning("'" + FileSystemText(fileName) + "'", fileSize);
}

PageFile::PageFile(std::span<const std::uint8_t> effects, std::uint64_t fileSize,
    std::optional<std::span<const std::uint8_t>> song, std::string_view fileName,
    std::optional<std::string_view> folderName)
    : shownName_(fileName), fileSize_(fileSize)
{
    effectsFileName_ = "/";
    if (folderName && !folderName->empty()) {
        folderName_ = std::string(*folderName);
        effectsFileName_ += *folderName;
        effectsFileName_ += '/';
    }
    effectsFileName_ += fileName;
    EffectsHeader header {};
    BanksFromBytes(effects, banks_, header);
    SongInfoHead head {};
    ReadSongInfoBytes(song, head, song_);
}

std::string PageFile::Warning() const
{
    return WrongSizeWarning(shownName_, fileSize_);
}

std::string PageFile::Status() const
{
    return OpenedFileStatus(shownName_, folderName_);
}

bool PageFile::IsPatch(int bankIndex, int patchNumber) const
{
    return bankIndex >= 0 && bankIndex < kBankCount && patchNumber >= 1
        && patchNumber <= kPatchCounts[static_cast<std::size_t>(bankIndex)];
}

const PatchRecord& PageFile::Record(int bankIndex, int patchNumber) const
{
    return banks_[static_cast<std::size_t>(bankIndex)][static_cast<std::size_t>(patchNumber - 1)];
}

std::vector<std::string> PageFile::ListRows(int bankIndex) const
{
    std::vector<std::string> rows;
    if (bankIndex < 0 || bankIndex >= kBankCount)
        return rows;
    const auto& bank = banks_[static_cast<std::size_t>(bankIndex)];
    rows.reserve(bank.size());
    for (std::size_t n = 0; n < bank.size(); ++n)
        rows.push_back(PatchListRow(static_cast<int>(n + 1), bank[n]));
    return rows;
}

std::string PageFile::ListRow(int bankIndex, int patchNumber) const
{
    return IsPatch(bankIndex, patchNumber) ? PatchListRow(patchNumber, Record(bankIndex, patchNumber)) : std::string();
}

std::string PageFile::CaptionedRow(int bankIndex, int patchNumber) const
{
    return IsPatch(bankIndex, patchNumber) ? CaptionedListRow(bankIndex, patchNumber, Record(bankIndex, patchNumber))
                                           : std::string();
}

SheetLines PageFile::Sheet(int bankIndex, int patchNumber) const
{
    if (!IsPatch(bankIndex, patchNumber))
        return {};
    return PatchSheetLines({bankIndex, patchNumber, song_, effectsFileName_}, Record(bankIndex, patchNumber));
}

std::string PageFile::Document(std::string_view formatId, PatchSelection selection) const
{
    const OutputFormat* format = FormatOf(formatId);
    return format ? format->write(View(), selection) : std::string();
}

std::string PageFile::DocumentFileName(std::string_view formatId, PatchSelection selection) const
{
    const OutputFormat* format = FormatOf(formatId);
    return format ? ChosenSheetsFileName(effectsFileName_, selection, format->extension) : std::string();
}

std::vector<FoundPatch> PageFile::Find(std::string_view text) const
{
    std::vector<FoundPatch> found;
    if (allSheets_.empty())
        allSheets_ = FileSheets(View());
    for (const PatchMatch& match : FindPatches(allSheets_, text)) {
        const FileSheet& sheet = allSheets_[match.sheet];
        found.push_back({sheet.bankIndex, sheet.patchNumber, sheet.listRow,
            std::string(Trimmed(sheet.lines[match.lines.front().line]))});
    }
    return found;
}

std::vector<SheetPage> PageFile::Pages(PatchSelection selection, std::size_t linesPerPage) const
{
    return LayOutPages(FileSheets(View(), selection), effectsFileName_, linesPerPage);
}

PatchComparison ComparePatches(const PageFile& firstFile, int firstBank, int firstPatch, const PageFile& secondFile,
    int secondBank, int secondPatch)
{
    PatchComparison comparison;
    comparison.first = firstFile.Sheet(firstBank, firstPatch);
    comparison.second = secondFile.Sheet(secondBank, secondPatch);
    comparison.rows = CompareSheets(comparison.first, comparison.second);
    comparison.text
        = ComparisonText(secondFile.CaptionedRow(secondBank, secondPatch), comparison.first, comparison.second);
    return comparison;
}

} // namespace sheetlark::web
