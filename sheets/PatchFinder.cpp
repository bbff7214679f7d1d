// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/PatchFinder.h"

#include "sheets/SheetComparison.h"

namespace sheetlark {

namespace {

// In UTF-8, U+00C0 to U+00DE are 0xC3 followed by 0x80 to 0x9E, and their small letters are 0xC3
// followed by the same byte plus 0x20; 0xC3 0x97 is the multiplication sign, which has none.
constexpr unsigned char kLatin1Lead = 0xC3;

unsigned char FoldedByte(std::string_view text, std::size_t at)
{
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte >= 'A' && byte <= 'Z')
        return static_cast<unsigned char>(byte + 0x20);
    if (byte >= 0x80 && byte <= 0x9E && byte != 0x97 && at > 0
        && static_cast<unsigned char>(text[at - 1]) == kLatin1Lead)
        return static_cast<unsigned char>(byte + 0x20);
    return byte;
}

bool FoldedMatchAt(std::string_view line, std::size_t at, std::string_view folded)
{
    for (std::size_t k = 0; k < folded.size(); ++k) {
        if (FoldedByte(line, at + k) != static_cast<unsigned char>(folded[k]))
            return false;
    }
    return true;
}

} // namespace

TextFinder::TextFinder(std::string_view text)
{
    folded_.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at)
        folded_ += static_cast<char>(FoldedByte(text, at));
}

std::optional<LineMatch> TextFinder::FindInLine(std::string_view line) const
{
    if (folded_.empty() || folded_.size() > line.size())
        return std::nullopt;
    const auto firstByte = static_cast<unsigned char>(folded_[0]);
    for (std::size_t at = 0; at + folded_.size() <= line.size(); ++at) {
        if (FoldedByte(line, at) == firstByte && FoldedMatchAt(line, at, folded_))
            return LineMatch {0, at, folded_.size()};
    }
    return std::nullopt;
}

std::vector<LineMatch> TextFinder::FindInSheet(const SheetLines& lines) const
{
    std::vector<LineMatch> matches;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (IsLocationLine(i))
            continue;
        if (auto match = FindInLine(lines[i])) {
            match->line = i;
            matches.push_back(*match);
        }
    }
    return matches;
}

std::vector<PatchMatch> FindPatches(const std::vector<FileSheet>& sheets, std::string_view text)
{
    const TextFinder finder(text);
    std::vector<PatchMatch> found;
    for (std::size_t s = 0; s < sheets.size(); ++s) {
        std::vector<LineMatch> lines = finder.FindInSheet(sheets[s].lines);
        if (!lines.empty())
            found.push_back({sheets[s].bank, sheets[s].number, s, std::move(lines)});
    }
    return found;
}

std::vector<std::string> FoundLines(const FileSheet& sheet, const PatchMatch& match)
{
    std::vector<std::string> lines;
    lines.reserve(match.lines.size() + 1);
    lines.push_back(sheet.listRow);
    for (const LineMatch& line : match.lines)
        lines.push_back("  " + sheet.lines[line.line]);
    return lines;
}

std::string FoundCountText(const std::vector<PatchMatch>& matches)
{
    std::size_t lines = 0;
    for (const PatchMatch& match : matches)
        lines += match.lines.size();
    const auto counted = [](std::size_t count, std::string_view one, std::string_view more) {
        return std::to_string(count) + ' ' + std::string(count == 1 ? one : more);
    };
    return counted(matches.size(), "patch", "patches") + ", " + counted(lines, "line", "lines");
}

} // namespace sheetlark
