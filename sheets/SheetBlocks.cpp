// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/SheetBlocks.h"

#include <iterator>

namespace sheetlark::sheet_blocks {

std::string OnOffText(std::int32_t switchWord)
{
    return SwitchText(switchWord, "Off", "On");
}

void AppendNumbers(SheetLines& lines, const PatchRecord& record, std::initializer_list<NumberParameter> parameters)
{
    for (const auto& parameter : parameters)
        lines.push_back(Line(parameter.label, NumberText(record.Word(parameter.word))));
}

std::string Line(std::string_view label, std::string_view value, std::string_view unit)
{
    std::string line;
    line.reserve(label.size() + value.size() + unit.size());
    line.append(label).append(value).append(unit);
    return line;
}

SheetLines NoiseSuppressorLines(const PatchRecord& record, int switchWord)
{
    // Both algorithms keep the threshold and the release in the two words after the switch.
    return SwitchedBlock(record, "Noise Suppressor: ", switchWord, "On", [&](SheetLines& lines) {
        AppendNumbers(lines, record, {{"  Threshold: ", switchWord + 1}, {"  Release: ", switchWord + 2}});
    });
}

SheetLines DelayLines(const PatchRecord& record, const DelayLayout& layout)
{
    const int modeWord = layout.switchWord + 1;
    const std::int32_t mode = record.Word(modeWord);
    return SwitchedBlock(
        record, "Delay: ", layout.switchWord, SwitchText(mode, "Single", "Tap"), [&](SheetLines& lines) {
            const int singleTimeWord = modeWord + 3;
            const int timeWord = mode == 0 ? singleTimeWord : singleTimeWord + 1;
            const std::string timeLine = Line("  Delay Time: ", NumberText(record.Word(timeWord)), " ms");
            if (layout.timeFirst)
                lines.push_back(timeLine);
            AppendNumbers(lines, record, {{layout.feedbackLabel, modeWord + 1}, {layout.levelLabel, modeWord + 2}});
            if (!layout.timeFirst)
                lines.push_back(timeLine);
        });
}

SheetLines JoinBlocks(std::span<SheetLines> blocks)
{
    SheetLines lines;
    std::size_t count = blocks.size();
    for (const auto& block : blocks)
        count += block.size();
    lines.reserve(count);
    for (auto& block : blocks) {
        if (&block != &blocks.front())
            lines.emplace_back();
        lines.insert(lines.end(), std::make_move_iterator(block.begin()), std::make_move_iterator(block.end()));
    }
    return lines;
}

} // namespace sheetlark::sheet_blocks
