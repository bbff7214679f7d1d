// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/SheetsJson.h"

#include <nlohmann/json.hpp>

#include "device/FilePath.h"
#include "sheets/DisplayText.h"

namespace sheetlark {

namespace {

// Keys keep the order they were added in, so that the document reads like the sheet.
using Json = nlohmann::ordered_json;

constexpr int kFormatVersion = 1;
constexpr int kIndent = 2;

Json OptionalText(const std::optional<std::string>& text)
{
    return text ? Json(*text) : Json(nullptr);
}

Json BlockJson(const SheetBlock& block)
{
    Json parameters = Json::array();
    for (const SheetParameter& parameter : block.parameters) {
        Json entry = Json::object();
        entry["name"] = parameter.name;
        entry["value"] = OptionalText(parameter.value);
        parameters.push_back(std::move(entry));
    }
    Json entry = Json::object();
    entry["name"] = block.name;
    entry["state"] = OptionalText(block.state);
    entry["parameters"] = std::move(parameters);
    return entry;
}

Json PatchJson(const StructuredSheet& sheet)
{
    const SheetHead& head = sheet.head;
    Json patch = Json::object();
    patch["bank"] = std::string(effects_layout::kBankCaptions[static_cast<std::size_t>(head.bankIndex)]);
    patch["number"] = head.patchNumber;
    patch["name"] = head.name;
    patch["algorithm"] = OptionalText(head.algorithm);
    if (!head.algorithm)
        patch["algorithmCode"] = head.algorithmCode;
    Json blocks = Json::array();
    for (const SheetBlock& block : sheet.blocks)
        blocks.push_back(BlockJson(block));
    patch["blocks"] = std::move(blocks);
    return patch;
}

} // namespace

std::string SheetsJsonText(const EffectsFileView& file, PatchSelection selection)
{
    Json document = Json::object();
    document["format"] = "sheetlark-sheets";
    document["version"] = kFormatVersion;
    document["file"] = FileSystemText(LastComponent(file.effectsFileName));
    document["folder"] = FolderText(file.effectsFileName);
    document["song"] = SongText(file.songInfo);
    document["bytes"] = file.fileSize;
    Json patches = Json::array();
    for (const StructuredSheet& sheet : FileSheetData(file, selection))
        patches.push_back(PatchJson(sheet));
    document["patches"] = std::move(patches);
    // Every text is UTF-8 already; replace keeps a stray byte from ever making the writer throw.
    std::string text = document.dump(kIndent, ' ', false, Json::error_handler_t::replace);
    text += '\n';
    return text;
}

} // namespace sheetlark
