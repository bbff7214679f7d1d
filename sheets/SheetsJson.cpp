// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/SheetsJson.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "device/FilePath.h"
#include "sheets/DisplayText.h"
#include "sheets/JsonMembers.h"

namespace sheetlark {

namespace {

// The document is written token by token as the sheets come, with no tree of it in memory: every
// text is already valid UTF-8 without control characters (DisplayText, FileSystemText), so the writer
// only has to escape double quotes and backslashes.
using JsonWriter = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

constexpr int kFormatVersion = 1;
constexpr unsigned kIndent = 2;
constexpr std::size_t kBytesPerPatch = 2560;
constexpr std::size_t kBytesOfFile = 256;

void WriteParameter(JsonWriter& writer, const SheetParameter& parameter)
{
    writer.StartObject();
    WriteKey(writer, "name");
    WriteText(writer, parameter.name);
    WriteKey(writer, "value");
    WriteOptionalText(writer, parameter.value);
    writer.EndObject();
}

void WriteBlock(JsonWriter& writer, const SheetBlock& block)
{
    writer.StartObject();
    WriteKey(writer, "name");
    WriteText(writer, block.name);
    WriteKey(writer, "state");
    WriteOptionalText(writer, block.state);
    WriteKey(writer, "parameters");
    writer.StartArray();
    for (const SheetParameter& parameter : block.parameters)
        WriteParameter(writer, parameter);
    writer.EndArray();
    writer.EndObject();
}

void WritePatch(JsonWriter& writer, const StructuredSheet& sheet)
{
    const SheetHead& head = sheet.head;
    writer.StartObject();
    WriteKey(writer, "bank");
    WriteText(writer, effects_layout::kBankCaptions[static_cast<std::size_t>(head.bank)]);
    WriteKey(writer, "number");
    writer.Int(head.number);
    WriteKey(writer, "name");
    WriteText(writer, head.name);
    WriteKey(writer, "algorithm");
    WriteOptionalText(writer, head.algorithm);
    if (!head.algorithm) {
        WriteKey(writer, "algorithmCode");
        writer.Int(head.algorithmCode);
    }
    WriteKey(writer, "blocks");
    writer.StartArray();
    for (const SheetBlock& block : sheet.blocks)
        WriteBlock(writer, block);
    writer.EndArray();
    writer.EndObject();
}

} // namespace

std::string SheetsJsonText(const EffectsFileView& file, PatchSelection selection)
{
    const std::vector<StructuredSheet> sheets = FileSheetData(file, selection);
    rapidjson::StringBuffer buffer(nullptr, kBytesOfFile + kBytesPerPatch * sheets.size());
    JsonWriter writer(buffer);
    writer.SetIndent(' ', kIndent);

    writer.StartObject();
    WriteKey(writer, "format");
    WriteText(writer, "sheetlark-sheets");
    WriteKey(writer, "version");
    writer.Int(kFormatVersion);
    WriteKey(writer, "file");
    WriteText(writer, FileSystemText(LastComponent(file.effectsFileName)));
    WriteKey(writer, "folder");
    WriteText(writer, FolderText(file.effectsFileName, file.folderName));
    WriteKey(writer, "song");
    WriteText(writer, SongText(file.songInfo));
    WriteKey(writer, "bytes");
    writer.Uint64(file.fileSize);
    WriteKey(writer, "patches");
    writer.StartArray();
    for (const StructuredSheet& sheet : sheets)
        WritePatch(writer, sheet);
    writer.EndArray();
    writer.EndObject();

    std::string text;
    text.reserve(buffer.GetSize() + 1);
    text.append(buffer.GetString(), buffer.GetSize()).append(1, '\n');
    return text;
}

} // namespace sheetlark
