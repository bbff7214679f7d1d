// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/SheetPages.h"

#include <algorithm>

#include "sheets/DisplayText.h"
#include "sheets/PatchSheet.h"
#include "sheets/ValueTables.h"
#include "sheets/ValueText.h"

namespace sheetlark {

namespace {

std::size_t CodePoints(std::string_view utf8)
{
    return static_cast<std::size_t>(std::count_if(
        utf8.begin(), utf8.end(), [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }));
}

void NumberPages(std::vector<SheetPage>& pages)
{
    const std::string total = std::to_string(pages.size());
    for (std::size_t p = 0; p < pages.size(); ++p)
        pages[p].pageNumber = "page " + std::to_string(p + 1) + " of " + total;
}

// A recorder's song name holds any 8-bit character; in a file name, the blanks that fill it out go,
// and what a file system or a shell would stumble on becomes "_".
std::string FileNamePart(std::string_view text)
{
    const auto end = text.find_last_not_of(' ');
    text = end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
    std::string part;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = byte >= 0x80 || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')
            || c == '-' || c == '_' || c == '.';
        part += plain ? c : '_';
    }
    return part;
}

std::string DayText(const SheetsDay& day)
{
    return ZeroPadText(day.year, 4) + '-' + ZeroPadText(day.month, 2) + '-' + ZeroPadText(day.day, 2);
}

} // namespace

SheetsExtent MeasureSheets(const std::vector<FileSheet>& sheets)
{
    SheetsExtent extent;
    for (const FileSheet& sheet : sheets) {
        extent.mostLines = std::max(extent.mostLines, sheet.lines.size());
        for (const std::string& line : sheet.lines)
            extent.longestLine = std::max(extent.longestLine, CodePoints(line));
    }
    return extent;
}

std::string ChosenSheetsFileName(
    std::string_view effectsFileName, const PatchSelection& selection, std::string_view extension)
{
    return CardSheetsFileName(effectsFileName, {}, std::nullopt, selection, extension);
}

std::string CardSheetsFileName(std::string_view effectsFileName, std::string_view songText,
    std::optional<SheetsDay> day, const PatchSelection& selection, std::string_view extension)
{
    std::vector<std::string> parts;
    parts.push_back(FileSystemText(FolderName(effectsFileName)));
    parts.push_back(FileNamePart(songText));
    if (day)
        parts.push_back(DayText(*day));
    std::string scope;
    if (selection.bank && *selection.bank >= 0 && static_cast<std::size_t>(*selection.bank) < kBankNames.size()) {
        scope = kBankNames[static_cast<std::size_t>(*selection.bank)];
        if (selection.number)
            scope += ZeroPadText(*selection.number, 2);
    }
    parts.push_back(scope);
    std::string name;
    for (const std::string& part : parts) {
        if (part.empty())
            continue;
        if (!name.empty())
            name += '-';
        name += part;
    }
    if (name.empty())
        name = "sheets";
    name += extension;
    return name;
}

std::vector<SheetPage> LayOutPages(
    const std::vector<FileSheet>& sheets, std::string_view effectsFileName, std::size_t linesPerPage)
{
    const std::size_t capacity = std::max<std::size_t>(linesPerPage, 1);
    const std::string header = FolderAndFileName(effectsFileName);
    std::vector<SheetPage> pages;
    for (std::size_t s = 0; s < sheets.size(); ++s) {
        const SheetLines& lines = sheets[s].lines;
        std::size_t first = 0;
        do {
            const std::size_t last = std::min(lines.size(), first + capacity);
            pages.push_back({header, {}, s,
                std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(first),
                    lines.begin() + static_cast<std::ptrdiff_t>(last)),
                {}, {}});
            first = last;
        } while (first < lines.size());
    }
    NumberPages(pages);
    return pages;
}

std::vector<SheetPage> LayOutCompactPages(const std::vector<FileSheet>& sheets, std::string_view effectsFileName,
    std::size_t linesPerColumn, std::size_t columnsPerPage)
{
    const std::size_t capacity = std::max<std::size_t>(linesPerColumn, 1);
    struct Column {
        std::size_t firstSheet = 0;
        std::vector<std::string> lines;
        std::vector<std::size_t> partings;
    };
    std::vector<Column> columns;
    Column column;
    bool columnUsed = false;
    const auto closeColumn = [&] {
        if (columnUsed)
            columns.push_back(std::move(column));
        column = {};
        columnUsed = false;
    };
    for (std::size_t s = 0; s < sheets.size(); ++s) {
        const SheetLines& lines = sheets[s].lines;
        const std::size_t gap = columnUsed ? 1 : 0;
        if (columnUsed && column.lines.size() + gap + lines.size() > capacity)
            closeColumn();
        if (columnUsed) {
            column.partings.push_back(column.lines.size());
            column.lines.emplace_back();
        } else {
            column.firstSheet = s;
        }
        columnUsed = true;
        for (const std::string& line : lines) {
            if (column.lines.size() == capacity) {
                closeColumn();
                column.firstSheet = s;
                columnUsed = true;
            }
            column.lines.push_back(line);
        }
    }
    closeColumn();

    const std::size_t perPage = std::max<std::size_t>(columnsPerPage, 1);
    const std::string header = FolderAndFileName(effectsFileName);
    std::vector<SheetPage> pages;
    for (std::size_t c = 0; c < columns.size(); c += perPage) {
        SheetPage page {header, {}, columns[c].firstSheet, {}, {}, {}};
        for (std::size_t k = c; k < std::min(columns.size(), c + perPage); ++k) {
            page.columns.push_back(std::move(columns[k].lines));
            page.partings.push_back(std::move(columns[k].partings));
        }
        pages.push_back(std::move(page));
    }
    NumberPages(pages);
    return pages;
}

} // namespace sheetlark
