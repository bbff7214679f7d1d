// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "device/EffectsFile.h"
#include "sheets/StructuredSheet.h"
#include "sheets/ValueText.h"

// Building blocks shared by the three algorithm sheets.
namespace sheetlark::sheet_blocks {

using SheetBlocks = std::vector<SheetBlock>;

// Any non-zero switch word counts as on, also values that have no name.
// Room for the parameters of the largest block (the equalizer's nine), made once per block.
constexpr std::size_t kParametersPerBlock = 10;

constexpr bool IsOn(std::int32_t switchWord)
{
    return switchWord != 0;
}

// "Off" for 0, "On" for 1, the decimal of any other value.
std::string OnOffText(std::int32_t switchWord);

struct NumberParameter {
    std::string_view name;
    int word;
};

// The parameter name with its value text, then the unit.
void AddParameter(SheetBlock& block, std::string_view name, std::string value, std::string_view unit = {});

// One parameter each: its name, then the decimal of its word.
void AddNumbers(SheetBlock& block, const PatchRecord& record, std::initializer_list<NumberParameter> parameters);

// A block without a switch: its heading is the name and a colon alone.
SheetBlock PlainBlock(std::string_view name);

// The blocks of a sheet, in order. Moved into the vector: a braced list would copy every block, with
// all its texts, once more.
template <typename... Blocks> std::vector<SheetBlock> SheetOf(Blocks&&... blocks)
{
    std::vector<SheetBlock> sheet;
    sheet.reserve(sizeof...(blocks));
    (sheet.push_back(std::forward<Blocks>(blocks)), ...);
    return sheet;
}

// A block headed by a switch: the name, then "Off" or onText (the decimal of a switch word that is
// neither 0 nor 1); addParameters(block) adds the parameters only when the switch is on.
template <typename AddParameters>
SheetBlock SwitchedBlock(const PatchRecord& record, std::string_view name, int switchWord, std::string_view onText,
    AddParameters&& addParameters)
{
    const std::int32_t on = record.Word(switchWord);
    SheetBlock block {std::string(name), SwitchText(on, "Off", onText), {}};
    if (IsOn(on)) {
        block.parameters.reserve(kParametersPerBlock);
        addParameters(block);
    }
    return block;
}

// The noise suppressor of the guitar and vocal algorithms: its switch word, then threshold and release.
SheetBlock NoiseSuppressorBlock(const PatchRecord& record, int switchWord);

// The delay of the guitar and vocal algorithms, stored alike from its switch word on: mode, feedback,
// level, the Single mode's time, the time of Tap and any other mode. The two sheets name and order
// its parameters differently.
struct DelayLayout {
    int switchWord;
    std::string_view feedbackName;
    std::string_view levelName;
    bool timeFirst; // the time before feedback and level, not after them
};
SheetBlock DelayBlock(const PatchRecord& record, const DelayLayout& layout);

} // namespace sheetlark::sheet_blocks
