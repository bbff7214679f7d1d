#include "sheets/SheetBlocks.h"

#include <iterator>

#include "sheets/ValueText.h"

namespace sheetlark::sheet_blocks {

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
