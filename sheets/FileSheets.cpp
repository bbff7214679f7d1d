// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/FileSheets.h"

#include "sheets/SheetTextLines.h"

namespace sheetlark {

namespace {

using namespace effects_layout;

// Sheets follow one another separated by a line holding one form feed, so that a printer starts
// each on a new page.
constexpr std::string_view kSheetSeparator = "\f\n";

template <typename Visit> void ForEachPatch(const PatchBanks& banks, PatchSelection selection, Visit visit)
{
    const int firstBank = selection.bank.value_or(0);
    const int lastBank = selection.bank.value_or(kBankCount - 1);
    for (int b = firstBank; b <= lastBank; ++b) {
        const auto& bank = banks[static_cast<std::size_t>(b)];
        for (int n = 1; n <= static_cast<int>(bank.size()); ++n) {
            if (!selection.number || *selection.number == n)
                visit(b, n, bank[static_cast<std::size_t>(n - 1)]);
        }
    }
}

} // namespace

std::string CaptionedListRow(int bank, int number, const PatchRecord& record)
{
    std::string row(kBankCaptions[static_cast<std::size_t>(bank)]);
    row += ' ';
    row += PatchListRow(number, record);
    return row;
}

std::vector<FileSheet> FileSheets(const EffectsFileView& file, PatchSelection selection)
{
    std::vector<FileSheet> sheets;
    sheets.reserve(static_cast<std::size_t>(kTotalPatches));
    ForEachPatch(file.banks, selection, [&](int bank, int number, const PatchRecord& record) {
        sheets.push_back({bank, number, CaptionedListRow(bank, number, record),
            PatchSheetLines(
                SheetContext {bank, number, file.songInfo, file.effectsFileName, file.folderName}, record)});
    });
    return sheets;
}

std::vector<StructuredSheet> FileSheetData(const EffectsFileView& file, PatchSelection selection)
{
    std::vector<StructuredSheet> sheets;
    sheets.reserve(static_cast<std::size_t>(kTotalPatches));
    ForEachPatch(file.banks, selection, [&](int bank, int number, const PatchRecord& record) {
        sheets.push_back(
            PatchSheetData(SheetContext {bank, number, file.songInfo, file.effectsFileName, file.folderName}, record));
    });
    return sheets;
}

std::string SheetsDocumentText(const EffectsFileView& file, PatchSelection selection)
{
    std::string out;
    out.reserve(1024 * static_cast<std::size_t>(kTotalPatches));
    bool first = true;
    ForEachPatch(file.banks, selection, [&](int bank, int number, const PatchRecord& record) {
        if (!first)
            out += kSheetSeparator;
        first = false;
        AppendSheetText(out,
            PatchSheetData(SheetContext {bank, number, file.songInfo, file.effectsFileName, file.folderName}, record));
    });
    return out;
}

std::string ListDocumentText(const PatchBanks& banks, PatchSelection selection)
{
    std::string out;
    ForEachPatch(banks, selection, [&](int bank, int number, const PatchRecord& record) {
        out += CaptionedListRow(bank, number, record);
        out += '\n';
    });
    return out;
}

} // namespace sheetlark
