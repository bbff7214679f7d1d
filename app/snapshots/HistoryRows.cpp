// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/snapshots/HistoryRows.h"

#include <chrono>

#include <QDateTime>

#include "catalog/StoreHistory.h"
#include "sheets/PatchSheet.h"
#include "sheets/SheetComparison.h"

namespace sheetlark {
namespace {

// The versions of the one slot a patch's history was read for; none when no slot was chosen.
const std::vector<PatchVersion>* OnlySlotVersions(const PatchHistory& history)
{
    // Only the first slot is used; an empty slot list gives null, and HistoryRowsOf then returns
    // no rows at all.
    return history.patchSlots.empty() ? nullptr : &history.patchSlots.front().versions;
}

// The time point is cut to whole milliseconds since the epoch for QDateTime, which shows it in
// local time; the format drops the seconds.
QString LocalTimeText(std::chrono::system_clock::time_point taken)
{
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(taken.time_since_epoch());
    return QDateTime::fromMSecsSinceEpoch(milliseconds.count()).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// A state counts as the present one only when its label is empty; an index past the end counts as
// not present instead of reading out of range.
bool IsPresentState(const StoreHistory& history, std::size_t state)
{
    return state < history.history.states.size() && history.history.states[state].label.empty();
}

// A row without a kind, such as the unchanged present row, is spoken as "date: summary"; any other
// row as "date, kind: summary".
QString SpokenName(const HistoryRow& row)
{
    if (row.kind.isEmpty())
        return row.date + QStringLiteral(": ") + row.summary;
    return QStringLiteral("%1, %2: %3").arg(row.date, row.kind, row.summary);
}

} // namespace

// Any state with a non-empty label is a snapshot, so a history with no states, or with only the
// unlabelled present state, gives false.
bool HasSnapshot(const StoreHistory& history)
{
    for (const HistoryState& state : history.history.states) {
        if (!state.label.empty())
            return true;
    }
    return false;
}

std::vector<HistoryRow> HistoryRowsOf(const StoreHistory& history, bool onCard)
{
    std::vector<HistoryRow> rows;
    const std::vector<PatchVersion>* slotVersions = OnlySlotVersions(history.history);
    if (!slotVersions)
        return rows;
    const std::vector<PatchVersion>& versions = *slotVersions;
    const QString presentDate = onCard ? QStringLiteral("On the card now") : QStringLiteral("In the file now");
    const std::size_t stateCount = history.history.states.size();
    // The present state is taken to be the last state: this holds only when there is at least one
    // state and the last one has an empty label.
    const bool presentShown = stateCount > 0 && IsPresentState(history, stateCount - 1);

    // The file differs from the newest snapshot, but not in this patch: the top row still says so.
    if (presentShown && !versions.empty() && versions.back().state != stateCount - 1) {
        // Example: states 0 and 1 are snapshots and state 2 is the present; the newest version
        // sits at state 1, so this row says "Unchanged since" state 1's time, has no kind, and
        // carries that version's record with no before.
        HistoryRow present;
        present.date = presentDate;
        present.summary = QStringLiteral("Unchanged since %1")
                              .arg(LocalTimeText(history.history.states[versions.back().state].taken));
        present.record = versions.back().record;
        present.accessibleName = SpokenName(present);
        rows.push_back(std::move(present));
    }
    // Walking from the last version down gives newest first; the post-decrement test stops after
    // index 0 without unsigned wrap-around.
    for (std::size_t index = versions.size(); index-- > 0;) {
        const PatchVersion& version = versions[index];
        HistoryRow row;
        const bool isPresent = IsPresentState(history, version.state);
        row.date = isPresent ? presentDate : LocalTimeText(history.history.states[version.state].taken);
        row.kind = QString::fromUtf8(VersionKindName(version.kind));
        row.summary = QString::fromStdString(VersionSummary(version));
        if (!isPresent)
            row.snapshotLabel = history.history.states[version.state].label;
        row.record = version.record;
        // The oldest version has no before, so nothing is marked as changed when it is shown.
        if (index > 0)
            row.before = versions[index - 1].record;
        row.accessibleName = SpokenName(row);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<int> ChangedLines(const EffectsDocument& document, PatchPosition position, const PatchRecord& before)
{
    const PatchRecord* record = document.Record(position);
    // A position the document does not hold has no sheet, so no lines are marked.
    if (!record)
        return {};
    // Both sheets get the same context, so only the patch fields can make lines differ.
    const SheetContext context {
        position.bank, position.number, document.song, document.fileName, document.View().folderName};
    std::vector<int> lines;
    for (const ComparisonRow& row :
        CompareSheets(PatchSheetLines(context, before), PatchSheetLines(context, *record))) {
        // Only rows present in the newer sheet are kept, by their line there; a line found only in
        // the older sheet has nowhere to be marked.
        if (row.kind != RowKind::Same && row.second != kNoLine)
            lines.push_back(static_cast<int>(row.second));
    }
    return lines;
}

QString NoSnapshotText()
{
    return QStringLiteral("No snapshot of this card is kept yet, so there is no history to show. Take one with "
                          "File > Take Snapshot, or turn on File > Snapshot Cards When Found: each snapshot "
                          "after that adds the patches that changed.");
}

} // namespace sheetlark
