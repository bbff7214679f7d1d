// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/SheetPages.h"

#include <algorithm>

#include "sheets/DisplayText.h"
#include "sheets/PatchSheet.h"

namespace sheetlark {

namespace {

std::size_t CodePoints(std::string_view utf8)
{
    return static_cast<std::size_t>(std::count_if(
        utf8.begin(), utf8.end(), [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }));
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

std::string SheetsFileName(std::string_view effectsFileName, std::string_view extension)
{
    const std::string folder = FileSystemText(FolderName(effectsFileName));
    std::string name = folder.empty() ? "sheets" : folder + "-sheets";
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
                    lines.begin() + static_cast<std::ptrdiff_t>(last))});
            first = last;
        } while (first < lines.size());
    }
    const std::string total = std::to_string(pages.size());
    for (std::size_t p = 0; p < pages.size(); ++p)
        pages[p].pageNumber = "page " + std::to_string(p + 1) + " of " + total;
    return pages;
}

} // namespace sheetlark
