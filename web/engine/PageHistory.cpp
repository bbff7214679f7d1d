// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/engine/PageHistory.h"

#include <algorithm>

#include "sheets/PatchHistory.h"
#include "sheets/SheetComparison.h"
#include "web/engine/HistoryMessages.h"

namespace sheetlark::web {

namespace {

// Key of the item that stands for the card as it is now, rather than for a kept snapshot.
constexpr std::string_view kNowKey = "now";

} // namespace

// upper_bound with "time < state.taken" finds the first state taken later than taken, so states_
// stays oldest first. Example: with times 1, 3, 3, 5, a new state at 3 goes just before the 5.
void CardHistory::Add(
    std::chrono::system_clock::time_point taken, std::string key, std::span<const std::uint8_t> effects)
{
    // The true times order the states; two taken in the same moment keep the order they came in.
    const auto place = std::upper_bound(
        states_.begin(), states_.end(), taken, [](auto time, const State& state) { return time < state.taken; });
    // The bytes are copied into the state's own vector, so the caller's span need not outlive this
    // call.
    states_.insert(place, {taken, std::move(key), {effects.begin(), effects.end()}});
}

void CardHistory::Remove(std::string_view key)
{
    // Drops every state with this key, duplicates included; a key nothing matches changes nothing.
    std::erase_if(states_, [key](const State& state) { return state.key == key; });
}

void CardHistory::SetNow(std::optional<std::span<const std::uint8_t>> effects)
{
    // nullopt clears the now state, so Patch then adds no "now" version at all.
    if (effects)
        now_.emplace(effects->begin(), effects->end());
    else
        now_.reset();
}

// The snapshots are fed to the builder in states_ order, and version.state is later read back as
// an index into that same order.
std::vector<HistoryItem> CardHistory::Patch(int bank, int number) const
{
    std::vector<HistoryItem> items;
    // With no snapshot the list is empty, even when now_ is set.
    if (states_.empty())
        return items;
    PatchHistoryBuilder builder(PatchPosition {bank, number});
    for (const State& state : states_)
        builder.Add({state.taken, state.key, state.effects});
    // A card whose bytes equal its newest snapshot adds no state of its own.
    const bool nowDiffers = now_ && *now_ != states_.back().effects;
    if (nowDiffers)
        builder.Add({std::chrono::system_clock::now(), "", *now_});
    const PatchHistory history = std::move(builder).Finish();
    if (history.patchSlots.empty())
        return items;

    // The index the now state took when it was added, one past the last snapshot.
    const std::size_t nowState = states_.size();
    const std::vector<PatchVersion>& versions = history.patchSlots.front().versions;
    // The card differs from its newest snapshot, but not in this patch. Example: with three
    // snapshots nowState is 3; if the newest version has state 2, the list still opens with a
    // "now" item of kind "same" and no summary.
    if (nowDiffers && (versions.empty() || versions.back().state != nowState))
        items.push_back({std::string(kNowKey), "same", HistoryMessage("cardNow", "", "")});
    // Newest first, as the list shows them.
    std::for_each(versions.rbegin(), versions.rend(), [&](const PatchVersion& version) {
        const std::string summary = VersionSummary(version);
        const std::string kind = VersionKindName(version.kind);
        if (version.state == nowState) {
            items.push_back({std::string(kNowKey), kind, HistoryMessage("cardNow", summary, "")});
        } else {
            // Other versions name their snapshot by its key, and their text is its taken time, two
            // spaces, then the summary.
            const State& state = states_[version.state];
            items.push_back({state.key, kind, TakenText(state.taken) + "  " + summary});
        }
    });
    return items;
}

std::vector<std::size_t> ChangedLines(
    const PageFile& before, int beforeBank, int beforePatch, const PageFile& after, int afterBank, int afterPatch)
{
    const SheetLines earlier = before.Sheet(beforeBank, beforePatch);
    const SheetLines later = after.Sheet(afterBank, afterPatch);
    std::vector<std::size_t> changed;
    // Only rows with a line in the later sheet count, so a line removed from the earlier sheet is
    // never returned; the indices are lines of the later sheet.
    for (const ComparisonRow& row : CompareSheets(earlier, later)) {
        const bool marked = row.kind == RowKind::Changed || row.kind == RowKind::OnlyInSecond;
        if (marked && row.second != kNoLine && !IsLocationLine(row.second))
            changed.push_back(row.second);
    }
    return changed;
}

} // namespace sheetlark::web
