// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/engine/PageFile.h"

#include "sheets/DisplayText.h"
#include "sheets/OutputFormats.h"
#include "sheets/PatchHistory.h"
#include "web/engine/PageMessages.h"

namespace sheetlark::web {

namespace {

using namespace effects_layout;

// Strips spaces and tabs at both ends and returns a view into text, so text must outlive the
// result. A line that is only blanks gives an empty view.
std::string_view Trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

} // namespace

PageFile::PageFile(std::span<const std::uint8_t> effects, std::uint64_t fileSize,
    std::optional<std::span<const std::uint8_t>> song, std::string_view fileName,
    std::optional<std::string_view> folderName, std::optional<SheetsDay> changed)
    : shownName_(fileName), fileSize_(fileSize), changed_(changed)
{
    // Builds the path the sheets name: folder "BR0" and file "Effects3.br1" give
    // "/BR0/Effects3.br1". An empty folder name counts as unknown, giving "/Effects3.br1" and
    // leaving folderName_ unset.
    effectsFileName_ = "/";
    if (folderName && !folderName->empty()) {
        folderName_ = std::string(*folderName);
        effectsFileName_ += *folderName;
        effectsFileName_ += '/';
    }
    effectsFileName_ += fileName;
    // The header and song head are filled only because the readers take them; nothing keeps them.
    EffectsHeader header {};
    BanksFromBytes(effects, banks_, header);
    SongInfoHead head {};
    ReadSongInfoBytes(song, head, song_);
}

std::string PageFile::Warning() const
{
    return WrongSizeSentence(fileSize_);
}

std::string PageFile::Status() const
{
    return OpenedFileStatus(shownName_, folderName_);
}

bool PageFile::IsPatch(int bank, int number) const
{
    // Banks count from 0 and patches from 1; each bank has its own count in kPatchCounts.
    return bank >= 0 && bank < kBankCount && number >= 1 && number <= kPatchCounts[static_cast<std::size_t>(bank)];
}

const PatchRecord& PageFile::Record(int bank, int number) const
{
    // Checks nothing: every caller tests IsPatch first, because an index out of range would read
    // outside banks_.
    return banks_[static_cast<std::size_t>(bank)][static_cast<std::size_t>(number - 1)];
}

std::vector<std::string> PageFile::ListRows(int bank) const
{
    std::vector<std::string> rows;
    // A bank out of range gives an empty list. Rows are numbered from 1, as patches are.
    if (bank < 0 || bank >= kBankCount)
        return rows;
    const auto& records = banks_[static_cast<std::size_t>(bank)];
    rows.reserve(records.size());
    for (std::size_t n = 0; n < records.size(); ++n)
        rows.push_back(PatchListRow(static_cast<int>(n + 1), records[n]));
    return rows;
}

std::string PageFile::ListRow(int bank, int number) const
{
    return IsPatch(bank, number) ? PatchListRow(number, Record(bank, number)) : std::string();
}

std::string PageFile::CaptionedRow(int bank, int number) const
{
    return IsPatch(bank, number) ? CaptionedListRow(bank, number, Record(bank, number)) : std::string();
}

SheetContext PageFile::Context(int bank, int number) const
{
    return {bank, number, song_, effectsFileName_};
}

SheetLines PageFile::Sheet(int bank, int number) const
{
    if (!IsPatch(bank, number))
        return {};
    return PatchSheetLines(Context(bank, number), Record(bank, number));
}

StructuredSheet PageFile::SheetData(int bank, int number) const
{
    if (!IsPatch(bank, number))
        return {};
    return PatchSheetData(Context(bank, number), Record(bank, number));
}

std::string PageFile::CopiedMessage(int bank, int number) const
{
    if (!IsPatch(bank, number))
        return {};
    const SheetHead head = PatchSheetHead(Context(bank, number), Record(bank, number));
    return CopiedPatch(kBankCaptions[static_cast<std::size_t>(bank)], number, head.name);
}

std::string PageFile::Document(std::string_view formatId, PatchSelection selection) const
{
    const OutputFormat* format = OutputFormatOf(formatId);
    return format ? format->write(View(), selection) : std::string();
}

std::string PageFile::DocumentFileName(std::string_view formatId, PatchSelection selection) const
{
    const OutputFormat* format = OutputFormatOf(formatId);
    return format ? SheetsFileName(format->extension, selection) : std::string();
}

std::string PageFile::SheetsFileName(std::string_view extension, PatchSelection selection) const
{
    return CardSheetsFileName(effectsFileName_, SongText(song_), changed_, selection, extension);
}

const std::vector<FileSheet>& PageFile::AllSheets() const
{
    // Sheets are written once and kept in the mutable cache. A file yielding no sheets leaves it
    // empty, so they are written again on each call.
    if (allSheets_.empty())
        allSheets_ = FileSheets(View());
    return allSheets_;
}

FoundPatches PageFile::Find(std::string_view text) const
{
    FoundPatches found;
    const std::vector<FileSheet>& sheets = AllSheets();
    const std::vector<PatchMatch> matches = FindPatches(sheets, text);
    for (const PatchMatch& match : matches) {
        const FileSheet& sheet = sheets[match.sheet];
        FoundPatch patch {sheet.bank, sheet.number, sheet.listRow, {}};
        for (const LineMatch& line : match.lines)
            patch.lines.emplace_back(Trimmed(sheet.lines[line.line]));
        found.patches.push_back(std::move(patch));
    }
    found.count = FoundCountText(matches);
    return found;
}

std::vector<SheetPage> PageFile::Pages(PatchSelection selection, std::size_t linesPerPage) const
{
    // Writes the sheets afresh for this selection rather than reading the cache, which holds every
    // sheet.
    return LayOutPages(FileSheets(View(), selection), effectsFileName_, linesPerPage);
}

std::vector<SheetPage> PageFile::CompactPages(
    PatchSelection selection, std::size_t linesPerColumn, std::size_t columnsPerPage) const
{
    return LayOutCompactPages(FileSheets(View(), selection), effectsFileName_, linesPerColumn, columnsPerPage);
}

std::vector<DifferingPatch> PageFile::DifferingPatches(const PageFile& other) const
{
    std::vector<DifferingPatch> differing;
    const std::vector<FileSheet>& otherSheets = other.AllSheets();
    // The indices point into other's sheets, so bank, number and row come from the second file.
    // Each summary describes the changes from this file's sheet to other's.
    for (const std::size_t s : DifferingSheets(AllSheets(), otherSheets)) {
        const FileSheet& sheet = otherSheets[s];
        differing.push_back({sheet.bank, sheet.number, sheet.listRow,
            ChangesSummary(
                SheetChanges(SheetData(sheet.bank, sheet.number), other.SheetData(sheet.bank, sheet.number)))});
    }
    return differing;
}

std::string LineInItsBlock(const SheetLines& lines, std::size_t lineIndex)
{
    if (lineIndex >= lines.size())
        return {};
    const std::string& line = lines[lineIndex];
    const std::string_view trimmed = Trimmed(line);
    // A line of the same length has no leading blank, and so is a block's own line or a head line;
    // blank lines also stay as they are. Only indented lines take their block's label.
    if (trimmed.size() == line.size() || trimmed.empty())
        return line;
    return std::string(BlockLabel(lines, lineIndex)) + ' ' + std::string(trimmed);
}

PatchComparison ComparePatches(const PageFile& firstFile, int firstBank, int firstPatch, const PageFile& secondFile,
    int secondBank, int secondPatch)
{
    PatchComparison comparison;
    comparison.first = firstFile.Sheet(firstBank, firstPatch);
    comparison.second = secondFile.Sheet(secondBank, secondPatch);
    // Both sheets are kept in the comparison, so the page can show the rows beside the lines they
    // refer to.
    comparison.rows = CompareSheets(comparison.first, comparison.second);
    comparison.text
        = ComparisonText(secondFile.CaptionedRow(secondBank, secondPatch), comparison.first, comparison.second);
    return comparison;
}

} // namespace sheetlark::web
