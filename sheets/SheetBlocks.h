// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "device/EffectsFile.h"
#include "sheets/SheetTypes.h"
#include "sheets/ValueText.h"

// Building blocks shared by the three algorithm sheets.
namespace sheetlark::sheet_blocks {

// Any non-zero switch word counts as on, also values that have no name.
constexpr bool IsOn(std::int32_t switchWord)
{
    return switchWord != 0;
}

// "Off" for 0, "On" for 1, the decimal of any other value.
std::string OnOffText(std::int32_t switchWord);

struct NumberParameter {
    std::string_view label; // two blanks, the name, a colon and a blank
    int word;
};

// One line per parameter: its label, then the decimal of its word.
void AppendNumbers(SheetLines& lines, const PatchRecord& record, std::initializer_list<NumberParameter> parameters);

// The label followed directly by the value text, then the unit.
std::string Line(std::string_view label, std::string_view value, std::string_view unit = {});

// A block headed by a switch: the label, then "Off" or onText (the decimal of a switch word that is
// neither 0 nor 1); appendParameters(lines) adds the parameter lines only when the switch is on.
template <typename AppendParameters>
SheetLines SwitchedBlock(const PatchRecord& record, std::string_view label, int switchWord, std::string_view onText,
    AppendParameters&& appendParameters)
{
    const std::int32_t on = record.Word(switchWord);
    SheetLines lines {Line(label, SwitchText(on, "Off", onText))};
    if (IsOn(on))
        appendParameters(lines);
    return lines;
}

// The noise suppressor of the guitar and vocal algorithms: its switch word, then threshold and release.
SheetLines NoiseSuppressorLines(const PatchRecord& record, int switchWord);

// The delay of the guitar and vocal algorithms, stored alike from its switch word on: mode, feedback,
// level, the Single mode's time, the time of Tap and any other mode. The two sheets name and order
// its lines differently.
struct DelayLayout {
    int switchWord;
    std::string_view feedbackLabel;
    std::string_view levelLabel;
    bool timeFirst; // the time line before feedback and level, not after them
};
SheetLines DelayLines(const PatchRecord& record, const DelayLayout& layout);

// The blocks in order, one empty line between two of them and none after the last. The blocks' lines
// are moved, not copied.
SheetLines JoinBlocks(std::span<SheetLines> blocks);

} // namespace sheetlark::sheet_blocks
