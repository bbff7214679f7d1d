#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "sheets/PatchSheet.h"

// Building blocks shared by the three algorithm sheets.
namespace sheetlark::sheet_blocks {

// Any non-zero switch word counts as on, also values that have no name.
constexpr bool IsOn(std::int32_t switchWord)
{
    return switchWord != 0;
}

struct NumberParameter {
    std::string_view label; // two blanks, the name, a colon and a blank
    int word;
};

// One line per parameter: its label, then the decimal of its word.
void AppendNumbers(SheetLines& lines, const PatchRecord& record, std::initializer_list<NumberParameter> parameters);

// The label followed directly by the value text, then the unit.
std::string Line(std::string_view label, std::string_view value, std::string_view unit = {});

// The blocks in order, one empty line between two of them and none after the last. The blocks' lines
// are moved, not copied.
SheetLines JoinBlocks(std::span<SheetLines> blocks);

} // namespace sheetlark::sheet_blocks
