// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/SheetsJson.h"

#include <algorithm>
#include <string_view>

#include <nlohmann/json.hpp>

#include "device/FilePath.h"
#include "sheets/DisplayText.h"

namespace sheetlark {

namespace {

// Keys keep the order they were added in, so that the document reads like the sheet.
using Json = nlohmann::ordered_json;

constexpr int kFormatVersion = 1;
constexpr int kIndent = 2;
constexpr std::string_view kPatchIndent = "    "; // the patches' array is the document's second level
constexpr std::size_t kBytesPerPatch = 2560;

Json OptionalText(std::optional<std::string>&& text)
{
    return text ? Json(std::move(*text)) : Json(nullptr);
}

// Objects are built with their keys in order and room for exactly these: the document holds a few
// thousand of them, and growing each one key by key cost more than writing the text out.
Json::object_t Object(std::size_t keys)
{
    Json::object_t object;
    object.reserve(keys);
    return object;
}

Json::array_t Array(std::size_t items)
{
    Json::array_t array;
    array.reserve(items);
    return array;
}

Json ParameterJson(SheetParameter&& parameter)
{
    Json::object_t entry = Object(2);
    entry.emplace_back("name", std::move(parameter.name));
    entry.emplace_back("value", OptionalText(std::move(parameter.value)));
    return Json(std::move(entry));
}

Json BlockJson(SheetBlock&& block)
{
    Json::array_t parameters = Array(block.parameters.size());
    for (SheetParameter& parameter : block.parameters)
        parameters.push_back(ParameterJson(std::move(parameter)));
    Json::object_t entry = Object(3);
    entry.emplace_back("name", std::move(block.name));
    entry.emplace_back("state", OptionalText(std::move(block.state)));
    entry.emplace_back("parameters", std::move(parameters));
    return Json(std::move(entry));
}

Json PatchJson(StructuredSheet&& sheet)
{
    SheetHead& head = sheet.head;
    Json::object_t patch = Object(6);
    patch.emplace_back("bank", std::string(effects_layout::kBankCaptions[static_cast<std::size_t>(head.bankIndex)]));
    patch.emplace_back("number", head.patchNumber);
    patch.emplace_back("name", std::move(head.name));
    const bool known = head.algorithm.has_value();
    patch.emplace_back("algorithm", OptionalText(std::move(head.algorithm)));
    if (!known)
        patch.emplace_back("algorithmCode", head.algorithmCode);
    Json::array_t blocks = Array(sheet.blocks.size());
    for (SheetBlock& block : sheet.blocks)
        blocks.push_back(BlockJson(std::move(block)));
    patch.emplace_back("blocks", std::move(blocks));
    return Json(std::move(patch));
}

// Every text is UTF-8 already; replace keeps a stray byte from ever making the writer throw.
std::string Dumped(const Json& value)
{
    return value.dump(kIndent, ' ', false, Json::error_handler_t::replace);
}

// text with indent before each of its lines; a JSON text holds line breaks only between its tokens.
void AppendIndented(std::string& out, std::string_view text, std::string_view indent)
{
    std::size_t from = 0;
    while (from < text.size()) {
        const std::size_t end = std::min(text.find('\n', from), text.size() - 1) + 1;
        out.append(indent).append(text.substr(from, end - from));
        from = end;
    }
}

} // namespace

std::string SheetsJsonText(const EffectsFileView& file, PatchSelection selection)
{
    Json::object_t document = Object(7);
    document.emplace_back("format", "sheetlark-sheets");
    document.emplace_back("version", kFormatVersion);
    document.emplace_back("file", FileSystemText(LastComponent(file.effectsFileName)));
    document.emplace_back("folder", FolderText(file.effectsFileName, file.folderName));
    document.emplace_back("song", SongText(file.songInfo));
    document.emplace_back("bytes", file.fileSize);
    document.emplace_back("patches", Json::array_t());
    const std::string frame = Dumped(Json(std::move(document)));

    // The library writes the document with its patches' array empty, then each patch on its own, set
    // into that array one level deeper, exactly as it writes them in place. Holding one patch's tree
    // at a time, not the whole file's, takes a third off the time to write all 130.
    const std::size_t patchesArray = frame.rfind("[]");
    std::string text;
    text.reserve(frame.size() + kBytesPerPatch * static_cast<std::size_t>(effects_layout::kTotalPatches));
    text.append(frame, 0, patchesArray + 1);
    bool first = true;
    for (StructuredSheet& sheet : FileSheetData(file, selection)) {
        text += first ? "\n" : ",\n";
        first = false;
        AppendIndented(text, Dumped(PatchJson(std::move(sheet))), kPatchIndent);
    }
    if (!first)
        text.append("\n").append(kIndent, ' ');
    text.append(frame, patchesArray + 1);
    text += '\n';
    return text;
}

} // namespace sheetlark
