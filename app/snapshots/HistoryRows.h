// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QString>

#include "device/EffectsFile.h"
#include "sheets/EffectsDocument.h"

namespace sheetlark {

struct StoreHistory;

// One row of the History panel: a version of the shown patch, or the patch on the card now.
struct HistoryRow {
    QString date; // "2026-12-17 08:49" in local time, or "On the card now"
    QString kind; // "changed", "first", ...; empty for a card-now row in which the patch did not change
    QString summary; // VersionSummary's one line
    QString accessibleName; // what a screen reader speaks: the date, the kind and the summary
    std::string snapshotLabel; // the snapshot's folder name; empty for the card now
    PatchRecord record;
    std::optional<PatchRecord> before; // the version before this one, whose differences are marked
};

// The rows of one patch's history, newest first. The file's present state (the state with an empty
// label) is the top row, named as on the card when onCard, else as in the file; when the patch did not
// change in it, the row says since when it has been the same.
std::vector<HistoryRow> HistoryRowsOf(const StoreHistory& history, bool onCard);

// Whether the history holds a snapshot at all (the file's present state alone is none).
bool HasSnapshot(const StoreHistory& history);

// The lines of a document's sheet of position that differ from the sheet of before in the same
// place: a version's changes, as the sheet pane marks them. The Song and Folder lines never count.
std::vector<int> ChangedLines(const EffectsDocument& document, PatchPosition position, const PatchRecord& before);

// What the panel says while a card has no snapshot yet, and how to take the first.
QString NoSnapshotText();

} // namespace sheetlark
