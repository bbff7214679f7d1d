// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/SheetBlocks.h"

namespace sheetlark::sheet_blocks {

std::string OnOffText(std::int32_t switchWord)
{
    return SwitchText(switchWord, "Off", "On");
}

void AddParameter(SheetBlock& block, std::string_view name, std::string value, std::string_view unit)
{
    value.append(unit);
    block.parameters.push_back({std::string(name), std::move(value)});
}

void AddNumbers(SheetBlock& block, const PatchRecord& record, std::initializer_list<NumberParameter> parameters)
{
    for (const auto& parameter : parameters)
        AddParameter(block, parameter.name, NumberText(record.Word(parameter.word)));
}

SheetBlock PlainBlock(std::string_view name)
{
    SheetBlock block {std::string(name), std::nullopt, {}};
    block.parameters.reserve(kParametersPerBlock);
    return block;
}

SheetBlock NoiseSuppressorBlock(const PatchRecord& record, int switchWord)
{
    // Both algorithms keep the threshold and the release in the two words after the switch.
    return SwitchedBlock(record, "Noise Suppressor", switchWord, "On", [&](SheetBlock& block) {
        AddNumbers(block, record, {{"Threshold", switchWord + 1}, {"Release", switchWord + 2}});
    });
}

SheetBlock DelayBlock(const PatchRecord& record, const DelayLayout& layout)
{
    const int modeWord = layout.switchWord + 1;
    const std::int32_t mode = record.Word(modeWord);
    return SwitchedBlock(record, "Delay", layout.switchWord, SwitchText(mode, "Single", "Tap"), [&](SheetBlock& block) {
        const int singleTimeWord = modeWord + 3;
        const int timeWord = mode == 0 ? singleTimeWord : singleTimeWord + 1;
        const auto addTime = [&] { AddParameter(block, "Delay Time", NumberText(record.Word(timeWord)), " ms"); };
        if (layout.timeFirst)
            addTime();
        AddNumbers(block, record, {{layout.feedbackName, modeWord + 1}, {layout.levelName, modeWord + 2}});
        if (!layout.timeFirst)
            addTime();
    });
}

} // namespace sheetlark::sheet_blocks
