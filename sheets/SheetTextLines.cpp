// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/SheetTextLines.h"

#include <initializer_list>
#include <string_view>
#include <utility>

#include "sheets/ValueTables.h"
#include "sheets/ValueText.h"

namespace sheetlark {

namespace {

using Pieces = std::initializer_list<std::string_view>;

// The renderer below writes each line as pieces; a sink makes them one line of a list, or appends
// them to one text with a newline after each. Either way the same function decides every line.
class LineList {
public:
    explicit LineList(SheetLines& lines) : lines_(lines) { }
    void Line(Pieces pieces)
    {
        std::size_t size = 0;
        for (const std::string_view piece : pieces)
            size += piece.size();
        std::string line;
        line.reserve(size);
        for (const std::string_view piece : pieces)
            line.append(piece);
        lines_.push_back(std::move(line));
    }

private:
    SheetLines& lines_;
};

class LineText {
public:
    explicit LineText(std::string& text) : text_(text) { }
    void Line(Pieces pieces)
    {
        for (const std::string_view piece : pieces)
            text_.append(piece);
        text_ += '\n';
    }

private:
    std::string& text_;
};

template <typename Sink> void HeadingLine(Sink& sink, const SheetBlock& block)
{
    if (!block.state)
        sink.Line({block.name, ":"});
    else
        sink.Line({block.name, block.blankBeforeState ? ": " : ":", *block.state});
}

template <typename Sink> void ParameterLine(Sink& sink, const SheetParameter& parameter)
{
    if (parameter.value)
        sink.Line({"  ", parameter.name, ": ", *parameter.value});
    else
        sink.Line({"  ", parameter.name});
}

template <typename Sink> void AppendHeadLines(Sink& sink, const SheetHead& head)
{
    sink.Line({"Patch: ", NameText(head.bank, kBankNames), ZeroPadText(head.number, 2), ":", head.name});
    sink.Line({});
    sink.Line({"Song: ", head.song});
    sink.Line({"Folder: ", head.folder});
    sink.Line({"Algorithm: ", NameText(head.algorithmCode, kAlgorithmNames)});
    sink.Line({});
}

template <typename Sink> void AppendBodyLines(Sink& sink, std::span<const SheetBlock> blocks)
{
    for (const SheetBlock& block : blocks) {
        if (&block != &blocks.front())
            sink.Line({});
        HeadingLine(sink, block);
        for (const SheetParameter& parameter : block.parameters)
            ParameterLine(sink, parameter);
    }
}

template <typename Sink> void AppendSheetLines(Sink& sink, const StructuredSheet& sheet)
{
    AppendHeadLines(sink, sheet.head);
    if (sheet.head.algorithm)
        AppendBodyLines(sink, sheet.blocks);
    else
        sink.Line({UnknownAlgorithmLine(sheet.head.algorithmCode)});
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
    LineList sink(lines);
    AppendHeadLines(sink, head);
    return lines;
}

SheetLines BodyLines(std::span<const SheetBlock> blocks)
{
    SheetLines lines;
    lines.reserve(LineCount(blocks));
    LineList sink(lines);
    AppendBodyLines(sink, blocks);
    return lines;
}

SheetLines SheetTextLines(const StructuredSheet& sheet)
{
    SheetLines lines;
    lines.reserve(kHeadLines + LineCount(sheet.blocks) + 1);
    LineList sink(lines);
    AppendSheetLines(sink, sheet);
    return lines;
}

void AppendSheetText(std::string& text, const StructuredSheet& sheet)
{
    LineText sink(text);
    AppendSheetLines(sink, sheet);
}

} // namespace sheetlark
