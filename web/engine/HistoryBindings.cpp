// SPDX-License-Identifier: GPL-3.0-or-later
// The page's view of the history engine: the kept snapshots of a card, each patch's versions and the
// words the page says about its snapshots.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "web/engine/HistoryMessages.h"
#include "web/engine/PageHistory.h"

namespace sheetlark::web {

namespace {

using emscripten::val;

// Bytes arrive from JavaScript as a Uint8Array, copied into the engine's memory by the array's own
// set(), in one step: handed over as a std::string, embind copies them a byte at a time in
// JavaScript, which for 200 snapshots took nearly as long as taking them from the browser's storage.
std::vector<std::uint8_t> BytesOf(const val& array)
{
    std::vector<std::uint8_t> bytes(array["length"].as<std::size_t>());
    val(emscripten::typed_memory_view(bytes.size(), bytes.data())).call<void>("set", array);
    return bytes;
}

// Times cross as JavaScript's milliseconds since 1970 (Date.now()).
std::chrono::system_clock::time_point TimeOf(double milliseconds)
{
    return std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::milliseconds(std::llround(milliseconds))));
}

std::unique_ptr<CardHistory> NewCardHistory()
{
    return std::make_unique<CardHistory>();
}

void Add(CardHistory& history, double takenMs, const std::string& key, const val& effects)
{
    history.Add(TimeOf(takenMs), key, BytesOf(effects));
}

void Remove(CardHistory& history, const std::string& key)
{
    history.Remove(key);
}

// effects: the open card's effects file, or null when the open file is no card.
void SetNow(CardHistory& history, const val& effects)
{
    if (effects.isNull() || effects.isUndefined()) {
        history.SetNow(std::nullopt);
        return;
    }
    history.SetNow(BytesOf(effects));
}

double Size(const CardHistory& history)
{
    return static_cast<double>(history.Size());
}

// "key\tkind\ttext\n" for each version, newest first; no text holds a tab or a line end.
std::string Patch(const CardHistory& history, int bank, int number)
{
    std::string items;
    for (const HistoryItem& item : history.Patch(bank, number)) {
        items += item.key;
        items += '\t';
        items += item.kind;
        items += '\t';
        items += item.text;
        items += '\n';
    }
    return items;
}

// The marked lines' indices, apart by commas.
std::string ChangedLineList(
    const PageFile& before, int beforeBank, int beforePatch, const PageFile& after, int afterBank, int afterPatch)
{
    std::string list;
    for (const std::size_t line : ChangedLines(before, beforeBank, beforePatch, after, afterBank, afterPatch)) {
        if (!list.empty())
            list += ',';
        list += std::to_string(line);
    }
    return list;
}

std::string Taken(double takenMs)
{
    return TakenText(TimeOf(takenMs));
}

std::string Stamp(double takenMs)
{
    return StampText(TimeOf(takenMs));
}

std::string FolderText(const std::string& cardFolder, const std::string& card, const std::string& takenText)
{
    return SnapshotFolderText(cardFolder, card, takenText);
}

std::string Message(const std::string& id, const std::string& first, const std::string& second)
{
    return HistoryMessage(id, first, second);
}

} // namespace

EMSCRIPTEN_BINDINGS(sheetlark_history)
{
    emscripten::class_<CardHistory>("CardHistory")
        .function("add", &Add)
        .function("remove", &Remove)
        .function("setNow", &SetNow)
        .function("size", &Size)
        .function("patch", &Patch);
    emscripten::function("newCardHistory", &NewCardHistory);
    emscripten::function("changedLines", &ChangedLineList);
    emscripten::function("takenText", &Taken);
    emscripten::function("stampText", &Stamp);
    emscripten::function("snapshotFolderText", &FolderText);
    emscripten::function("historyMessage", &Message);
}

} // namespace sheetlark::web
