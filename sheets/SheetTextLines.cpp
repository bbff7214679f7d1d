// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/SheetTextLines.h"

#include "sheets/ValueTables.h"
#include "sheets/ValueText.h"

namespace sheetlark {

namespace {

std::string Labelled(std::string_view label, std::string_view text)
{
    std::string line;
    line.reserve(label.size() + text.size());
    line.append(label).append(text);
    return line;
}

std::string HeadingLine(const SheetBlock& block)
{
    std::string line;
    line.reserve(block.name.size() + 2 + (block.state ? block.state->size() : 0));
    line.append(block.name).append(":");
    if (block.state) {
        if (block.blankBeforeState)
            line.append(" ");
        line.append(*block.state);
    }
    return line;
}

std::string ParameterLine(const SheetParameter& parameter)
{
    std::string line;
    line.reserve(2 + parameter.name.size() + 2 + (parameter.value ? parameter.value->size() : 0));
    line.append("  ").append(parameter.name);
    if (parameter.value)
        line.append(": ").append(*parameter.value);
    return line;
}

void AppendHeadLines(SheetLines& lines, const SheetHead& head)
{
    lines.push_back(
        "Patch: " + NameText(head.bankIndex, BankNames) + ZeroPadText(head.patchNumber, 2) + ":" + head.name);
    lines.emplace_back();
    lines.push_back(Labelled("Song: ", head.song));
    lines.push_back(Labelled("Folder: ", head.folder));
    lines.push_back(Labelled("Algorithm: ", NameText(head.algorithmCode, AlgorithmNames)));
    lines.emplace_back();
}

void AppendBodyLines(SheetLines& lines, std::span<const SheetBlock> blocks)
{
    for (const SheetBlock& block : blocks) {
        if (&block != &blocks.front())
            lines.emplace_back();
        lines.push_back(HeadingLine(block));
        for (const SheetParameter& parameter : block.parameters)
            lines.push_back(ParameterLine(parameter));
    }
}

std::size_t LineCount(std::span<const SheetBlock> blocks)
{
    std::size_t count = blocks.size() * 2;
    for (const SheetBlock& block : blocks)
        count += block.parameters.size();
    return count;
}

constexpr std::size_t kHeadLines = 6;

} // namespace

std::string UnknownAlgorithmLine(std::int32_t algorithm)
{
    // "algorith" is the recorder program's own spelling.
    return "  ERROR: Unknown algorith [" + NumberText(algorithm) + "].";
}

SheetLines HeadLines(const SheetHead& head)
{
    SheetLines lines;
    lines.reserve(kHeadLines);
    AppendHeadLines(lines, head);
    return lines;
}

SheetLines BodyLines(std::span<const SheetBlock> blocks)
{
    SheetLines lines;
    lines.reserve(LineCount(blocks));
    AppendBodyLines(lines, blocks);
    return lines;
}

SheetLines SheetTextLines(const StructuredSheet& sheet)
{
    SheetLines lines;
    lines.reserve(kHeadLines + LineCount(sheet.blocks) + 1);
    AppendHeadLines(lines, sheet.head);
    if (sheet.head.algorithm)
        AppendBodyLines(lines, sheet.blocks);
    else
        lines.push_back(UnknownAlgorithmLine(sheet.head.algorithmCode));
    return lines;
}

} // namespace sheetlark
