// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/PatchHistory.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "sheets/PatchSheet.h"
#include "sheets/ValueTables.h"
#include "sheets/ValueText.h"

namespace sheetlark {

namespace {

using namespace effects_layout;

constexpr std::string_view kNone = "(none)";

// The label of a change: its block and parameter, the block's name left out where the parameter's
// already begins with it ("Delay Time" in the Delay block).
std::string ChangeLabel(const ParameterChange& change)
{
    if (!change.parameter)
        return change.block.value_or(std::string());
    if (!change.block)
        return *change.parameter;
    const std::string& block = *change.block;
    const std::string& parameter = *change.parameter;
    if (parameter.size() > block.size() && parameter.starts_with(block) && parameter[block.size()] == ' ')
        return parameter;
    return block + " " + parameter;
}

void AppendValues(std::string& text, const ParameterChange& change)
{
    text += change.oldText ? std::string_view(*change.oldText) : kNone;
    text += " -> ";
    text += change.newText ? std::string_view(*change.newText) : kNone;
}

std::string AlgorithmText(const SheetHead& head)
{
    return NameText(head.algorithmCode, kAlgorithmNames);
}

const SheetBlock* BlockNamed(std::span<const SheetBlock> blocks, const std::string& name)
{
    const auto found = std::find_if(blocks.begin(), blocks.end(), [&](const SheetBlock& b) { return b.name == name; });
    return found == blocks.end() ? nullptr : &*found;
}

const SheetParameter* ParameterNamed(std::span<const SheetParameter> parameters, const std::string& name)
{
    const auto found
        = std::find_if(parameters.begin(), parameters.end(), [&](const SheetParameter& p) { return p.name == name; });
    return found == parameters.end() ? nullptr : &*found;
}

// The parameters of a block present on both sides, each shown with values on both: those that differ
// in this block's order, then those only before.
void AddParameterChanges(std::vector<ParameterChange>& changes, const SheetBlock& before, const SheetBlock& after)
{
    for (const SheetParameter& parameter : after.parameters) {
        if (!parameter.value)
            continue;
        const SheetParameter* old = ParameterNamed(before.parameters, parameter.name);
        const std::optional<std::string> oldValue = old ? old->value : std::nullopt;
        if (oldValue != parameter.value)
            changes.push_back({after.name, parameter.name, oldValue, parameter.value});
    }
    for (const SheetParameter& parameter : before.parameters) {
        if (parameter.value && !ParameterNamed(after.parameters, parameter.name))
            changes.push_back({before.name, parameter.name, parameter.value, std::nullopt});
    }
}

void AddBlockChanges(std::vector<ParameterChange>& changes, const SheetBlock* before, const SheetBlock* after)
{
    const std::string& name = after ? after->name : before->name;
    const std::optional<std::string> oldState = before ? before->state : std::nullopt;
    const std::optional<std::string> newState = after ? after->state : std::nullopt;
    if (!before || !after || oldState != newState)
        changes.push_back({name, std::nullopt, oldState, newState});
    // A block switched off shows no parameters: switching it is one change, not one per parameter.
    if (before && after && !before->parameters.empty() && !after->parameters.empty())
        AddParameterChanges(changes, *before, *after);
}

PatchRecord RecordAt(std::span<const std::uint8_t> file, PatchPosition position)
{
    PatchRecord record;
    const auto bytes = file.subspan(PatchOffset(position.bank, position.number), kRecordSize);
    std::copy(bytes.begin(), bytes.end(), record.RawBytes().begin());
    return record;
}

bool ValidPosition(PatchPosition position)
{
    return position.bank >= 0 && position.bank < kBankCount && position.number >= 1
        && position.number <= kPatchCounts[static_cast<std::size_t>(position.bank)];
}

template <typename Visit> void ForEachPosition(Visit visit)
{
    for (int bank = 0; bank < kBankCount; ++bank) {
        for (int number = 1; number <= kPatchCounts[static_cast<std::size_t>(bank)]; ++number)
            visit(PatchPosition {bank, number});
    }
}

// One state's bytes beside the state before: which slots differ, and where a record went or came from.
class StateStep {
public:
    StateStep(std::span<const std::uint8_t> before, std::span<const std::uint8_t> after)
        : before_(before), after_(after)
    {
    }

    bool Differs(PatchPosition position) const
    {
        const std::size_t offset = PatchOffset(position.bank, position.number);
        return std::memcmp(before_.data() + offset, after_.data() + offset, kRecordSize) != 0;
    }

    // The slot, other than position, whose record in this state is the one position held before.
    std::optional<PatchPosition> WentTo(PatchPosition position) { return Holding(before_, position, after_); }

    // The slot, other than position, that held before the record position holds in this state.
    std::optional<PatchPosition> CameFrom(PatchPosition position) { return Holding(after_, position, before_); }

private:
    // Only slots that changed in this state count: a record that many slots hold alike (an empty patch)
    // must not make every edit of one of them look like a move.
    const std::vector<PatchPosition>& Changed()
    {
        if (!changed_) {
            changed_.emplace();
            ForEachPosition([this](PatchPosition position) {
                if (Differs(position))
                    changed_->push_back(position);
            });
        }
        return *changed_;
    }

    std::optional<PatchPosition> Holding(
        std::span<const std::uint8_t> recordSide, PatchPosition position, std::span<const std::uint8_t> otherSide)
    {
        const std::uint8_t* record = recordSide.data() + PatchOffset(position.bank, position.number);
        for (const PatchPosition& other : Changed()) {
            if (other != position
                && std::memcmp(otherSide.data() + PatchOffset(other.bank, other.number), record, kRecordSize) == 0)
                return other;
        }
        return std::nullopt;
    }

    std::span<const std::uint8_t> before_;
    std::span<const std::uint8_t> after_;
    std::optional<std::vector<PatchPosition>> changed_;
};

// Song and Folder take no part in a history: the sheets are built without them.
SheetContext SlotContext(PatchPosition position)
{
    return {position.bank, position.number, {}, {}, std::string_view()};
}

VersionKind KindOf(const PatchVersion& version)
{
    if (version.from || version.to)
        return VersionKind::Moved;
    const auto& changes = version.changes;
    if (changes.size() == 1 && !changes.front().block && changes.front().parameter == "Name")
        return VersionKind::Renamed;
    return VersionKind::Changed;
}

} // namespace

const char* VersionKindName(VersionKind kind)
{
    switch (kind) {
    case VersionKind::First:
        return "first";
    case VersionKind::Changed:
        return "changed";
    case VersionKind::Renamed:
        return "renamed";
    case VersionKind::Moved:
        return "moved";
    }
    return "changed";
}

std::string PatchPositionText(PatchPosition position)
{
    std::string text(kBankCaptions[static_cast<std::size_t>(position.bank)]);
    text += ' ';
    text += ZeroPadText(position.number, 3);
    return text;
}

std::string ChangeText(const ParameterChange& change)
{
    std::string text = ChangeLabel(change);
    text += ": ";
    AppendValues(text, change);
    return text;
}

std::vector<ParameterChange> SheetChanges(const StructuredSheet& before, const StructuredSheet& after)
{
    std::vector<ParameterChange> changes;
    if (before.head.name != after.head.name)
        changes.push_back({std::nullopt, "Name", before.head.name, after.head.name});
    if (before.head.algorithmCode != after.head.algorithmCode) {
        changes.push_back({std::nullopt, "Algorithm", AlgorithmText(before.head), AlgorithmText(after.head)});
        return changes;
    }
    for (const SheetBlock& block : after.blocks) {
        const SheetBlock* old = BlockNamed(before.blocks, block.name);
        AddBlockChanges(changes, old, &block);
    }
    for (const SheetBlock& block : before.blocks) {
        if (!BlockNamed(after.blocks, block.name))
            AddBlockChanges(changes, &block, nullptr);
    }
    return changes;
}

std::string ChangesSummary(const std::vector<ParameterChange>& changes)
{
    std::string text;
    for (const ParameterChange& change : changes) {
        if (!text.empty())
            text += ", ";
        text += change.parameter ? *change.parameter : change.block.value_or(std::string());
        text += ' ';
        AppendValues(text, change);
    }
    return text;
}

std::string VersionSummary(const PatchVersion& version)
{
    switch (version.kind) {
    case VersionKind::First:
        return "First kept";
    case VersionKind::Renamed: {
        std::string text = "Renamed ";
        AppendValues(text, version.changes.front());
        return text;
    }
    case VersionKind::Moved:
        if (version.from && version.to && *version.from == *version.to)
            return "Swapped with " + PatchPositionText(*version.from);
        if (version.from && version.to)
            return "Moved from " + PatchPositionText(*version.from) + ", the patch before to "
                + PatchPositionText(*version.to);
        if (version.from)
            return "Moved from " + PatchPositionText(*version.from);
        return "Moved to " + PatchPositionText(*version.to);
    case VersionKind::Changed:
        break;
    }
    if (version.changes.empty())
        return "Changed in bytes the sheet does not show";
    return ChangesSummary(version.changes);
}

PatchHistoryBuilder::PatchHistoryBuilder(std::optional<PatchPosition> only)
{
    if (!only) {
        history_.patchSlots.reserve(static_cast<std::size_t>(kTotalPatches));
        ForEachPosition([this](PatchPosition position) { history_.patchSlots.push_back({position, {}}); });
    } else if (ValidPosition(*only)) {
        history_.patchSlots.push_back({*only, {}});
    }
}

std::size_t PatchHistoryBuilder::Record(const HistoryState& state)
{
    history_.states.push_back({state.taken, state.label, {}});
    return history_.states.size() - 1;
}

void PatchHistoryBuilder::Add(const HistoryState& state)
{
    const std::size_t index = Record(state);
    if (state.bytes.size() != kFileSize) {
        history_.skipped.push_back({index, state.label,
            "holds " + std::to_string(state.bytes.size()) + " bytes; an effects file holds "
                + std::to_string(kFileSize)});
        return;
    }
    AddVersions(index, state.bytes);
    previous_.assign(state.bytes.begin(), state.bytes.end());
}

void PatchHistoryBuilder::Skip(const HistoryState& state, std::string reason)
{
    const std::size_t index = Record(state);
    history_.skipped.push_back({index, state.label, std::move(reason)});
}

void PatchHistoryBuilder::AddVersions(std::size_t state, std::span<const std::uint8_t> bytes)
{
    if (previous_.empty()) {
        for (SlotHistory& slot : history_.patchSlots) {
            PatchVersion version {state, VersionKind::First, {}, {}, {}, {}, RecordAt(bytes, slot.position)};
            version.name = PatchSheetHead(SlotContext(slot.position), version.record).name;
            slot.versions.push_back(std::move(version));
        }
        return;
    }
    StateStep step(previous_, bytes);
    for (SlotHistory& slot : history_.patchSlots) {
        const PatchPosition position = slot.position;
        if (!step.Differs(position))
            continue;
        PatchVersion version {state, VersionKind::Changed, {}, step.CameFrom(position), step.WentTo(position), {},
            RecordAt(bytes, position)};
        const StructuredSheet before = PatchSheetData(SlotContext(position), RecordAt(previous_, position));
        StructuredSheet after = PatchSheetData(SlotContext(position), version.record);
        version.changes = SheetChanges(before, after);
        version.name = std::move(after.head.name);
        version.kind = KindOf(version);
        slot.versions.push_back(std::move(version));
    }
}

PatchHistory PatchHistoryBuilder::Finish() &&
{
    return std::move(history_);
}

PatchHistory BuildPatchHistory(std::span<const HistoryState> states, std::optional<PatchPosition> only)
{
    PatchHistoryBuilder builder(only);
    for (const HistoryState& state : states)
        builder.Add(state);
    return std::move(builder).Finish();
}

} // namespace sheetlark
