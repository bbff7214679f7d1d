// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/SheetsCsv.h"

#include <array>

namespace sheetlark {

namespace {

constexpr std::string_view kHeaderRow = "bank,patch,name,algorithm,block,state,parameter,value\r\n";
constexpr std::string_view kUnknownAlgorithmBlock = "ERROR";

bool NeedsQuotes(std::string_view field)
{
    return field.find_first_of(",\"\r\n") != std::string_view::npos
        || (!field.empty() && (field.front() == ' ' || field.back() == ' '));
}

// The fields of a row; what is not given stays empty.
struct CsvRow {
    std::string_view block;
    std::string_view state;
    std::string_view parameter;
    std::string_view value;
};

void AppendRow(std::string& out, std::string_view patchFields, const CsvRow& row)
{
    out += patchFields;
    const std::array fields {row.block, row.state, row.parameter, row.value};
    for (const std::string_view field : fields) {
        out += ',';
        AppendCsvField(out, field);
    }
    out += "\r\n";
}

// bank, patch, name and algorithm: the same at the start of each row of a patch.
std::string PatchFields(const SheetHead& head)
{
    std::string fields(effects_layout::kBankCaptions[static_cast<std::size_t>(head.bank)]);
    fields += ',';
    fields += std::to_string(head.number);
    fields += ',';
    AppendCsvField(fields, head.name);
    fields += ',';
    AppendCsvField(fields, head.algorithm.value_or(""));
    return fields;
}

std::string_view OrEmpty(const std::optional<std::string>& text)
{
    return text ? std::string_view(*text) : std::string_view();
}

void AppendSheetRows(std::string& out, const StructuredSheet& sheet)
{
    const std::string patchFields = PatchFields(sheet.head);
    if (!sheet.head.algorithm) {
        AppendRow(out, patchFields, {kUnknownAlgorithmBlock, {}, {}, {}});
        return;
    }
    for (const SheetBlock& block : sheet.blocks) {
        if (block.parameters.empty())
            AppendRow(out, patchFields, {block.name, OrEmpty(block.state), {}, {}});
        for (const SheetParameter& parameter : block.parameters)
            AppendRow(out, patchFields, {block.name, OrEmpty(block.state), parameter.name, OrEmpty(parameter.value)});
    }
}

} // namespace

void AppendCsvField(std::string& out, std::string_view field)
{
    if (!NeedsQuotes(field)) {
        out += field;
        return;
    }
    out += '"';
    for (const char c : field) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

std::string SheetsCsvText(const EffectsFileView& file, PatchSelection selection)
{
    constexpr std::size_t kBytesPerPatch = 1024;
    std::string out;
    out.reserve(kBytesPerPatch * static_cast<std::size_t>(effects_layout::kTotalPatches));
    out += kHeaderRow;
    for (const StructuredSheet& sheet : FileSheetData(file, selection))
        AppendSheetRows(out, sheet);
    return out;
}

} // namespace sheetlark
