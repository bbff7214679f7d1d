// SPDX-License-Identifier: GPL-3.0-or-later
// What fuzz_compare asserts about an input: two hostile effects files and a hostile text. Every
// patch's comparison must account for each line of both sheets once and in order, and the finder must
// agree with a plain fold-and-search.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "device/SongInfo.h"
#include "fuzz/InputChecks.h"
#include "sheets/FileSheets.h"
#include "sheets/PatchFinder.h"
#include "sheets/SheetComparison.h"

namespace sheetlark::fuzzing {

namespace {

// The finder's fold, written the slow way: a copy of the text with ASCII capitals and the two-byte
// UTF-8 forms of U+00C0..U+00DE (but U+00D7) made small.
std::string FoldedCopy(std::string_view text)
{
    // Each fold turns one byte into one byte, so an offset found in the copy is an offset into the
    // original; the lead byte is tested in text, the unfolded input.
    std::string folded(text);
    for (std::size_t i = 0; i < folded.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 'A' && byte <= 'Z')
            folded[i] = static_cast<char>(byte + 0x20);
        else if (i > 0 && static_cast<unsigned char>(text[i - 1]) == 0xC3 && byte >= 0x80 && byte <= 0x9E
            && byte != 0x97)
            folded[i] = static_cast<char>(byte + 0x20);
    }
    return folded;
}

// Walks one sheet's line numbers in order, stepping over those IsLocationLine marks; it keeps a
// reference to the lines, which must outlive it.
struct SideCheck {
    const SheetLines& lines;
    std::size_t next = 0;

    // the next line of this side that takes part in a comparison must be line
    bool Takes(std::size_t line)
    {
        while (next < lines.size() && IsLocationLine(next))
            ++next;
        // next advances even on a mismatch; the caller gives up at the first false.
        return next++ == line;
    }
    bool AllTaken()
    {
        while (next < lines.size() && IsLocationLine(next))
            ++next;
        return next >= lines.size();
    }
};

std::optional<std::string> ComparisonProblem(const SheetLines& a, const SheetLines& b)
{
    SideCheck first {a};
    SideCheck second {b};
    bool differ = false;
    for (const ComparisonRow& row : CompareSheets(a, b)) {
        const bool hasFirst = row.kind != RowKind::OnlyInSecond;
        const bool hasSecond = row.kind != RowKind::OnlyInFirst;
        // kNoLine must mark exactly the side a row's kind lacks: an OnlyInFirst row has no second
        // line, an OnlyInSecond row no first.
        if ((hasFirst != (row.first != kNoLine)) || (hasSecond != (row.second != kNoLine)))
            return "a row's lines do not fit its kind";
        if (hasFirst && !first.Takes(row.first))
            return "the first sheet's lines are not each taken once in order";
        if (hasSecond && !second.Takes(row.second))
            return "the second sheet's lines are not each taken once in order";
        if (row.kind == RowKind::Same && a[row.first] != b[row.second])
            return "a same row holds different lines";
        // A changed row must pair two unequal lines whose labels are equal and not empty.
        if (row.kind == RowKind::Changed
            && (a[row.first] == b[row.second] || LineLabel(a[row.first]).empty()
                || LineLabel(a[row.first]) != LineLabel(b[row.second])))
            return "a changed row pairs lines that are equal or differ in label";
        differ = differ || row.kind != RowKind::Same;
    }
    if (!first.AllTaken() || !second.AllTaken())
        return "a line of a sheet is in no row";
    if (differ != SheetsDiffer(a, b))
        return "SheetsDiffer disagrees with the rows";

    // The text must be empty exactly when no row differs. Its first line is the header, checked
    // whole; each later line must carry a two-byte mark, or "@@ " of three, which is stripped
    // before LineProblem sees the line.
    const std::string text = ComparisonText("HEADER", a, b);
    if (text.empty() == differ)
        return "the comparison text is empty for sheets that differ, or not for equal ones";
    std::string_view rest = text;
    for (bool header = true; !rest.empty(); header = false) {
        const std::size_t end = rest.find('\n');
        // Every line, the last included, must end in a newline.
        if (end == std::string_view::npos)
            return "the comparison text does not end its last line";
        const std::string_view line = rest.substr(0, end);
        if (!header && !line.starts_with("- ") && !line.starts_with("+ ") && !line.starts_with("  ")
            && !line.starts_with("@@ "))
            return "a comparison line without its mark";
        if (auto problem = LineProblem(header ? line : line.substr(line.starts_with("@@ ") ? 3 : 2)))
            return "comparison text: " + *problem;
        rest.remove_prefix(end + 1);
    }
    return std::nullopt;
}

std::optional<std::string> FinderProblem(const SheetLines& lines, std::string_view needle)
{
    const TextFinder finder(needle);
    const std::string foldedNeedle = FoldedCopy(needle);
    const std::vector<LineMatch> matches = finder.FindInSheet(lines);
    std::size_t m = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::optional<std::size_t> expected;
        // An empty needle and location lines must give no match; otherwise the expected offset is
        // the first place the folded needle occurs in the folded line.
        if (!needle.empty() && !IsLocationLine(i)) {
            const std::size_t at = FoldedCopy(lines[i]).find(foldedNeedle);
            if (at != std::string::npos)
                expected = at;
        }
        // Matches are consumed in line order with at most one per line, so a second match for a
        // line, or lines out of order, leave m short of matches.size().
        const bool reported = m < matches.size() && matches[m].line == i;
        if (reported != expected.has_value())
            return "the finder " + std::string(reported ? "reports" : "misses") + " a match in line "
                + std::to_string(i);
        if (reported) {
            // The expected length is the needle's byte count, which folding never changes.
            if (matches[m].offset != *expected || matches[m].length != needle.size())
                return "the finder puts a match in the wrong place of line " + std::to_string(i);
            ++m;
        }
    }
    if (m != matches.size())
        return "the finder reports lines out of order";
    return std::nullopt;
}

} // namespace

std::optional<std::string> CheckComparison(std::span<const std::uint8_t> data)
{
    // An empty input checks nothing.
    if (data.empty())
        return std::nullopt;
    // Byte 0 gives the needle's length, capped at what follows, and the rest splits into the old
    // and the new file: 101 bytes with data[0] = 10 give a 10-byte needle and two 45-byte files;
    // an odd remainder goes to the new file.
    const std::size_t needleSize = std::min<std::size_t>(data[0], data.size() - 1);
    const std::string needle(reinterpret_cast<const char*>(data.data() + 1), needleSize);
    const auto files = data.subspan(1 + needleSize);
    const std::size_t half = files.size() / 2;

    PatchBanks oldBanks;
    PatchBanks newBanks;
    EffectsHeader header {};
    // Both calls write the same header, which nothing below reads.
    BanksFromBytes(files.first(half), oldBanks, header);
    BanksFromBytes(files.subspan(half), newBanks, header);
    // The song record comes from the start of each file, so that the two sides' Song lines differ.
    SongInfo oldSong {};
    SongInfo newSong {};
    // Each song record takes up to 420 bytes from the start of its side; a shorter side leaves the
    // rest zero.
    std::copy_n(files.begin(), std::min(half, oldSong.size()), oldSong.begin());
    std::copy_n(files.begin() + static_cast<std::ptrdiff_t>(half), std::min(files.size() - half, newSong.size()),
        newSong.begin());

    const auto oldSheets = FileSheets({oldBanks, oldSong, "/media/u/MICRO_BR/ROLAND/BR0/Effects3.br1"});
    const auto newSheets = FileSheets({newBanks, newSong, "/home/u/backup/Effects3.br1"});
    // Sheet s of the old file is compared with sheet s of the new one, and the finder is run over
    // each new sheet.
    for (std::size_t s = 0; s < newSheets.size(); ++s) {
        if (auto problem = ComparisonProblem(oldSheets[s].lines, newSheets[s].lines))
            return newSheets[s].listRow + ": " + *problem;
        if (auto problem = FinderProblem(newSheets[s].lines, needle))
            return newSheets[s].listRow + ": " + *problem;
    }
    // A first sheet against a last sheet exercises the comparison on two different sheets, not two
    // versions of one.
    if (auto problem = ComparisonProblem(oldSheets[0].lines, newSheets.back().lines))
        return "GT 001 against MTK 010: " + *problem;
    return std::nullopt;
}

} // namespace sheetlark::fuzzing
