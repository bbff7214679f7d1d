// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "web/engine/PageFile.h"

namespace sheetlark::web {

// One version in the page's History list: the key the page gave its state ("now" for the card as it
// is), the kind ("first", "changed", ...) and the list item's text, "2026-12-17 08:49  Gain 40 -> 55".
struct HistoryItem {
    std::string key;
    std::string kind;
    std::string text;
};

// The kept snapshots of one card, their effects files held in the engine so that each patch's history
// is built from memory, and the card as it is now.
class CardHistory {
public:
    // A snapshot taken at taken; key names it for the page. States may come in any order: the history
    // orders them by their true times.
    void Add(std::chrono::system_clock::time_point taken, std::string key, std::span<const std::uint8_t> effects);
    void Remove(std::string_view key);
    // The open card's effects file; none when the open file is no card (a snapshot opened as a file).
    void SetNow(std::optional<std::span<const std::uint8_t>> effects);
    std::size_t Size() const { return states_.size(); }

    // The shown patch's versions, newest first; "On the card now" comes first when the card holds
    // other bytes than its newest snapshot. Empty when no snapshot is kept.
    std::vector<HistoryItem> Patch(int bank, int number) const;

private:
    struct State {
        std::chrono::system_clock::time_point taken;
        std::string key;
        std::vector<std::uint8_t> effects;
    };
    std::vector<State> states_; // oldest first
    std::optional<std::vector<std::uint8_t>> now_;
};

// The lines of a version's sheet that differ from the version before: changed lines and lines the
// earlier sheet did not have. The Song and Folder lines are no part of a patch and are never marked.
std::vector<std::size_t> ChangedLines(
    const PageFile& before, int beforeBank, int beforePatch, const PageFile& after, int afterBank, int afterPatch);

} // namespace sheetlark::web
