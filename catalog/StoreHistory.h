// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "archive/SnapshotStore.h"
#include "sheets/PatchHistory.h"

namespace sheetlark {

// What to read: the snapshots one card is kept under, and the card itself.
struct StoreHistoryRequest {
    std::string name; // the name the card's snapshots are kept under, as taking one names it
    std::optional<PatchPosition> only; // one patch slot, or all of them
    // The card's effects file as it is now: its state comes last, with an empty label, when it differs
    // from the newest snapshot.
    std::optional<std::string> cardFile;
};

struct StoreHistory {
    PatchHistory history;
    // Beside history.states: the card folder each state was read from ("BR0"); empty when a snapshot
    // kept before snapshot.info existed does not say.
    std::vector<std::string> cardFolders;
    // Why (part of) the store or the card could not be read; the history holds what could. A snapshot
    // whose effects file cannot be read is a skipped state of the history, not an error.
    std::string error;
};

// The history of one card's snapshots, oldest first by the true time they were taken, then the card as
// it is now. One snapshot's effects file is read at a time, through seams.read, and handed to the
// engine; only the newest one's bytes are kept, to tell whether the card differs from it. The card's
// state is dated seams.now().
StoreHistory ReadStoreHistory(
    const SnapshotStore& store, const StoreHistoryRequest& request, const StoreSeams& seams = {});

} // namespace sheetlark
