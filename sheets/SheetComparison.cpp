// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/SheetComparison.h"

#include <algorithm>
#include <cstdint>
#include <span>

namespace sheetlark {

namespace {

constexpr std::size_t kSongLine = 2;
constexpr std::size_t kFolderLine = 3;
// Patch, blank, Song, Folder, Algorithm, blank
constexpr std::size_t kHeaderLineCount = 6;
constexpr std::size_t kContextLines = 2;

// Indexes of the lines that take part in a comparison.
std::vector<std::size_t> ComparedLines(const SheetLines& lines)
{
    std::vector<std::size_t> indexes;
    indexes.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!IsLocationLine(i))
            indexes.push_back(i);
    }
    return indexes;
}

// Longest common subsequence of a and b under equal(i, j); returns the matched pairs in order.
template <typename Equal>
std::vector<std::pair<std::size_t, std::size_t>> CommonSubsequence(std::size_t aSize, std::size_t bSize, Equal equal)
{
    // lengths[i][j]: the longest common subsequence of a[i..] and b[j..]
    const std::size_t width = bSize + 1;
    std::vector<std::uint32_t> lengths((aSize + 1) * width, 0);
    for (std::size_t i = aSize; i-- > 0;) {
        for (std::size_t j = bSize; j-- > 0;) {
            lengths[i * width + j] = equal(i, j) ? lengths[(i + 1) * width + j + 1] + 1
                                                 : std::max(lengths[(i + 1) * width + j], lengths[i * width + j + 1]);
        }
    }
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < aSize && j < bSize) {
        if (equal(i, j)) {
            pairs.emplace_back(i++, j++);
        } else if (lengths[(i + 1) * width + j] >= lengths[i * width + j + 1]) {
            ++i;
        } else {
            ++j;
        }
    }
    return pairs;
}

class RowBuilder {
public:
    RowBuilder(const SheetLines& first, const SheetLines& second) : first_(first), second_(second) { }

    // The lines between two common lines: pairs of equal labels become changed rows, the rest stay
    // on their side, the first side's lines before the second's.
    void AddGap(std::span<const std::size_t> firstLines, std::span<const std::size_t> secondLines)
    {
        const auto labelsMatch = [&](std::size_t i, std::size_t j) {
            const std::string_view label = LineLabel(first_[firstLines[i]]);
            return !label.empty() && label == LineLabel(second_[secondLines[j]]);
        };
        std::size_t i = 0;
        std::size_t j = 0;
        for (const auto& [pi, pj] : CommonSubsequence(firstLines.size(), secondLines.size(), labelsMatch)) {
            AddOnly(firstLines.subspan(i, pi - i), secondLines.subspan(j, pj - j));
            rows_.push_back({RowKind::Changed, firstLines[pi], secondLines[pj]});
            i = pi + 1;
            j = pj + 1;
        }
        AddOnly(firstLines.subspan(i), secondLines.subspan(j));
    }

    void AddSame(std::size_t firstLine, std::size_t secondLine)
    {
        rows_.push_back({RowKind::Same, firstLine, secondLine});
    }

    std::vector<ComparisonRow> Take() { return std::move(rows_); }

private:
    void AddOnly(std::span<const std::size_t> firstLines, std::span<const std::size_t> secondLines)
    {
        for (std::size_t line : firstLines)
            rows_.push_back({RowKind::OnlyInFirst, line, kNoLine});
        for (std::size_t line : secondLines)
            rows_.push_back({RowKind::OnlyInSecond, kNoLine, line});
    }

    const SheetLines& first_;
    const SheetLines& second_;
    std::vector<ComparisonRow> rows_;
};

void AppendLine(std::string& out, std::string_view mark, std::string_view line)
{
    out += mark;
    out += line;
    out += '\n';
}

} // namespace

bool IsLocationLine(std::size_t lineIndex)
{
    return lineIndex == kSongLine || lineIndex == kFolderLine;
}

std::string_view LineLabel(std::string_view line)
{
    const auto colon = line.find(": ");
    return colon == std::string_view::npos ? std::string_view() : line.substr(0, colon + 2);
}

std::vector<ComparisonRow> CompareSheets(const SheetLines& first, const SheetLines& second)
{
    const std::vector<std::size_t> a = ComparedLines(first);
    const std::vector<std::size_t> b = ComparedLines(second);
    // Sheets of the same algorithm share long runs of lines at both ends; leaving those out of the
    // quadratic table keeps it small.
    std::size_t head = 0;
    while (head < a.size() && head < b.size() && first[a[head]] == second[b[head]])
        ++head;
    std::size_t tail = 0;
    while (tail < a.size() - head && tail < b.size() - head
        && first[a[a.size() - 1 - tail]] == second[b[b.size() - 1 - tail]])
        ++tail;
    const std::span<const std::size_t> aMiddle = std::span(a).subspan(head, a.size() - head - tail);
    const std::span<const std::size_t> bMiddle = std::span(b).subspan(head, b.size() - head - tail);

    RowBuilder rows(first, second);
    for (std::size_t k = 0; k < head; ++k)
        rows.AddSame(a[k], b[k]);
    std::size_t i = 0;
    std::size_t j = 0;
    const auto linesEqual = [&](std::size_t x, std::size_t y) { return first[aMiddle[x]] == second[bMiddle[y]]; };
    for (const auto& [pi, pj] : CommonSubsequence(aMiddle.size(), bMiddle.size(), linesEqual)) {
        rows.AddGap(aMiddle.subspan(i, pi - i), bMiddle.subspan(j, pj - j));
        rows.AddSame(aMiddle[pi], bMiddle[pj]);
        i = pi + 1;
        j = pj + 1;
    }
    rows.AddGap(aMiddle.subspan(i), bMiddle.subspan(j));
    for (std::size_t k = tail; k > 0; --k)
        rows.AddSame(a[a.size() - k], b[b.size() - k]);
    return rows.Take();
}

bool SheetsDiffer(const SheetLines& first, const SheetLines& second)
{
    const std::vector<std::size_t> a = ComparedLines(first);
    const std::vector<std::size_t> b = ComparedLines(second);
    return !std::equal(
        a.begin(), a.end(), b.begin(), b.end(), [&](std::size_t x, std::size_t y) { return first[x] == second[y]; });
}

std::vector<std::size_t> DifferingSheets(
    const std::vector<FileSheet>& oldSheets, const std::vector<FileSheet>& newSheets)
{
    std::vector<std::size_t> differing;
    for (std::size_t s = 0; s < oldSheets.size() && s < newSheets.size(); ++s) {
        if (SheetsDiffer(oldSheets[s].lines, newSheets[s].lines))
            differing.push_back(s);
    }
    return differing;
}

std::string_view BlockLabel(const SheetLines& lines, std::size_t lineIndex)
{
    static constexpr std::string_view kPatchLabel = "Patch";
    if (lineIndex < kHeaderLineCount)
        return kPatchLabel;
    for (std::size_t k = std::min(lineIndex, lines.size() - 1) + 1; k-- > 0;) {
        const std::string_view line = lines[k];
        if (!line.empty() && line.front() != ' ')
            return line.substr(0, line.find(':'));
    }
    return kPatchLabel;
}

std::vector<ComparisonHunk> ComparisonHunks(
    const std::vector<ComparisonRow>& rows, const SheetLines& oldLines, const SheetLines& newLines)
{
    // distance from each row to the nearest difference, to pick the common rows shown as context
    std::vector<std::size_t> distance(rows.size(), rows.size());
    for (std::size_t k = 0, last = rows.size(); k < rows.size(); ++k) {
        if (rows[k].kind != RowKind::Same)
            last = k;
        if (last != rows.size())
            distance[k] = k - last;
    }
    for (std::size_t k = rows.size(), next = rows.size(); k-- > 0;) {
        if (rows[k].kind != RowKind::Same)
            next = k;
        if (next != rows.size())
            distance[k] = std::min(distance[k], next - k);
    }
    std::vector<ComparisonHunk> hunks;
    bool firstDifferenceSeen = false;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        if (distance[k] > kContextLines)
            continue;
        if (hunks.empty() || hunks.back().endRow != k) {
            hunks.push_back({k, k, {}});
            firstDifferenceSeen = false;
        }
        ComparisonHunk& hunk = hunks.back();
        hunk.endRow = k + 1;
        const ComparisonRow& row = rows[k];
        if (row.kind != RowKind::Same && !firstDifferenceSeen) {
            firstDifferenceSeen = true;
            hunk.label = row.first != kNoLine ? BlockLabel(oldLines, row.first) : BlockLabel(newLines, row.second);
        }
    }
    return hunks;
}

std::string ComparisonText(std::string_view header, const SheetLines& oldLines, const SheetLines& newLines)
{
    if (!SheetsDiffer(oldLines, newLines))
        return {};
    const std::vector<ComparisonRow> rows = CompareSheets(oldLines, newLines);
    std::string out;
    AppendLine(out, {}, header);
    for (const ComparisonHunk& hunk : ComparisonHunks(rows, oldLines, newLines)) {
        AppendLine(out, "@@ ", hunk.label);
        for (std::size_t k = hunk.firstRow; k < hunk.endRow; ++k) {
            const ComparisonRow& row = rows[k];
            switch (row.kind) {
            case RowKind::Same:
                AppendLine(out, "  ", newLines[row.second]);
                break;
            case RowKind::Changed:
                AppendLine(out, "- ", oldLines[row.first]);
                AppendLine(out, "+ ", newLines[row.second]);
                break;
            case RowKind::OnlyInFirst:
                AppendLine(out, "- ", oldLines[row.first]);
                break;
            case RowKind::OnlyInSecond:
                AppendLine(out, "+ ", newLines[row.second]);
                break;
            }
        }
    }
    return out;
}

} // namespace sheetlark
