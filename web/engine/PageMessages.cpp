// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/engine/PageMessages.h"

#include "sheets/DisplayText.h"
#include "sheets/ValueText.h"

namespace sheetlark::web {

namespace {

// The name is wrapped in curly double quotes after FileSystemText has made it fit for one line.
std::string Quoted(std::string_view name)
{
    return "\u201c" + FileSystemText(name) + "\u201d";
}

// The browser's reason for a failure, or these words when it gave none. Browsers end most of their
// reasons with a full stop; the message goes on after the reason and puts its own.
std::string Reason(std::string_view reason, std::string_view otherwise)
{
    // Trailing full stops and spaces are stripped; a reason that is only dots or spaces, like
    // "...", ends empty, so the fallback words are used instead.
    while (!reason.empty() && (reason.back() == '.' || reason.back() == ' '))
        reason.remove_suffix(1);
    return FileSystemText(reason.empty() ? otherwise : reason);
}

// Appended to the read failures, where the already open file is kept as it was.
constexpr std::string_view kOpenFileStays = "The open file stays as it was.";

} // namespace

std::string NoEffectsFileInFolder(std::string_view folderName)
{
    return "No effects file (Effects3.br1) in the folder " + Quoted(folderName) + " or below it. "
        + std::string(kOpenFileStays);
}

std::string NoEffectsFileChosen()
{
    return "None of the chosen files is an effects file (Effects3.br1). " + std::string(kOpenFileStays);
}

std::string CannotRead(std::string_view fileName, std::string_view reason)
{
    // Example: file "a.br1" with reason "" gives "Cannot read “a.br1”: the browser could not read
    // it. The open file stays as it was."
    return "Cannot read " + Quoted(fileName) + ": " + Reason(reason, "the browser could not read it") + ". "
        + std::string(kOpenFileStays);
}

std::string FolderTooLarge(std::string_view folderName)
{
    // Unlike the read failures, this message does not add the open-file sentence.
    return "The folder " + Quoted(folderName)
        + " holds too many folders to look through; choose the card's folder or its ROLAND/BR0 folder.";
}

// Opened as files, the page is not told their folder: it says so here rather than name one, and the
// sheets' Folder line stays empty.
std::string OpenedFileStatus(std::string_view fileName, std::optional<std::string_view> folderName)
{
    // A missing folder and an empty name are treated the same.
    if (!folderName || folderName->empty()) {
        return FileSystemText(fileName)
            + ". Folder not known: opened as files, the browser does not tell which folder they came from, so "
              "the sheets\u2019 Folder line stays empty.";
    }
    return FileSystemText(fileName) + " in " + FileSystemText(*folderName);
}

std::string NoPatchHoldsIt()
{
    return "No patch holds it.";
}

std::string SheetsDoNotDiffer()
{
    return "The two sheets do not differ.";
}

std::string OtherFileHeading(std::string_view captionedRow, std::string_view fileName)
{
    return std::string(captionedRow) + " (" + FileSystemText(fileName) + ", other file)";
}

DifferenceMark MarkOf(RowKind kind)
{
    // Same, like any value outside these cases, gets an empty sign and empty words.
    switch (kind) {
    case RowKind::Changed:
        return {"\u2260", "changed"};
    case RowKind::OnlyInFirst:
        return {"\u2212", "only in the first sheet"};
    case RowKind::OnlyInSecond:
        return {"+", "only in the second sheet"};
    case RowKind::Same:
        break;
    }
    return {};
}

std::string Copied()
{
    return "Copied.";
}

std::string CopiedPatch(std::string_view bankCaption, int number, std::string_view name)
{
    // Trailing spaces of the fixed-width name are trimmed. Example: caption "GT", number 3, name
    // "BLUESY    " gives "Copied GT 003 BLUESY".
    while (!name.empty() && name.back() == ' ')
        name.remove_suffix(1);
    return "Copied " + std::string(bankCaption) + ' ' + ZeroPadText(number, 3) + ' ' + std::string(name);
}

std::string DifferingCount(std::size_t count)
{
    // Zero and one get their own wording; every other count uses the plural.
    if (count == 0)
        return "No patch differs between the two files.";
    if (count == 1)
        return "1 patch differs.";
    return std::to_string(count) + " patches differ.";
}

std::string SeveralCards(std::string_view folderName, std::size_t count)
{
    // The count is printed as given; no check here that it is above one.
    return "The folder " + Quoted(folderName) + " holds " + std::to_string(count)
        + " effects files below it. Choose the one to open:";
}

std::string CardPlace(std::string_view path)
{
    // The path is passed only through FileSystemText; it is neither split nor quoted here.
    return FileSystemText(path);
}

std::string CannotCopy(std::string_view reason)
{
    // The fallback words are used when the browser gave no reason, and no open-file sentence
    // follows.
    return "Could not copy: " + Reason(reason, "the browser refused") + ".";
}

} // namespace sheetlark::web
