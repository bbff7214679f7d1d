// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "sheets/SheetComparison.h"

namespace sheetlark::web {

// What the page says about the files and folders the browser hands over, and about its commands.
// Names arrive as the browser gives them (UTF-8) and are shown as the sheets show names: a control
// character cannot break the message's line.
std::string NoEffectsFileInFolder(std::string_view folderName);
std::string NoEffectsFileChosen();
// reason: the browser's own words, or "" when it gave none.
std::string CannotRead(std::string_view fileName, std::string_view reason);
std::string FolderTooLarge(std::string_view folderName);
// The status line of an opened file; folderName is empty when the browser did not tell the folder.
std::string OpenedFileStatus(std::string_view fileName, std::optional<std::string_view> folderName);
std::string NoPatchHoldsIt();
std::string SheetsDoNotDiffer();
// The heading of the comparison's second side when it is a patch of another file.
std::string OtherFileHeading(std::string_view captionedRow, std::string_view fileName);
// How the comparison marks a row of each kind: a sign to see and words to hear.
struct DifferenceMark {
    std::string_view sign;
    std::string_view words;
};
DifferenceMark MarkOf(RowKind kind);
std::string Copied();
// "Copied GT 003 BLUESY": caption and number say which patch, name is its name as the sheet shows it.
std::string CopiedPatch(std::string_view bankCaption, int number, std::string_view name);
std::string CannotCopy(std::string_view reason);
// How many patches differ between the open file and the other file: "3 patches differ.", or that none does.
std::string DifferingCount(std::size_t count);
// A folder that holds more than one card's effects file below it: the page names each and asks.
std::string SeveralCards(std::string_view folderName, std::size_t count);
// Where a card's effects file lies below the chosen folder, its folders' names apart by "/".
std::string CardPlace(std::string_view path);

} // namespace sheetlark::web
