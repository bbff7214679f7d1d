// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/compare/PatchChanges.h"

#include "sheets/PatchHistory.h"
#include "sheets/PatchSheet.h"

namespace sheetlark {

namespace {

StructuredSheet SheetDataOf(const EffectsDocument& document, PatchPosition position)
{
    const PatchRecord* record = document.Record(position);
    // A position with no record gives a default StructuredSheet.
    if (!record)
        return {};
    // The context uses the position's bank and number and this document's song, file name and
    // folder name, so each side describes its own file.
    return PatchSheetData(
        SheetContext {position.bank, position.number, document.song, document.fileName, document.View().folderName},
        *record);
}

} // namespace

std::string PatchChangesText(const EffectsDocument& before, const EffectsDocument& after, PatchPosition position)
{
    // Both sheets come from the same position, so only the contents of the two files can differ.
    return ChangesSummary(SheetChanges(SheetDataOf(before, position), SheetDataOf(after, position)));
}

} // namespace sheetlark
