// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "archive/SnapshotInfo.h"
#include "archive/SnapshotStamp.h"
#include "device/RegularFile.h"

namespace sheetlark {

struct Snapshot {
    // The store's folder the snapshot is kept in, which is its card's key (CardIdentity): "MICRO_BR
    // 6C75-95FF", or a label or folder name alone for snapshots kept before cards had keys.
    std::string name;
    SnapshotStamp stamp;
    std::filesystem::path folder; // <root>/<name>/<stamp>
    // From the snapshot's snapshot.info; a snapshot kept before there was one has the time its folder
    // name spells and no card folder.
    SnapshotInfo info;
};

enum class TakeOutcome { Saved, Unchanged, Failed };

struct TakeResult {
    TakeOutcome outcome = TakeOutcome::Failed;
    std::filesystem::path folder; // the new snapshot, or the newest one that holds the same bytes
    std::string error; // why it failed, for the user; paths in it are escaped
};

struct SnapshotList {
    std::vector<Snapshot> snapshots; // newest first by the true time they were taken
    std::string error; // why (part of) the store could not be read; empty when all of it was
};

using FileReader = std::function<WholeFile(const std::string& path)>;
using WallClock = std::function<std::chrono::system_clock::time_point()>;

// What the store asks of the world besides its own folder, so that tests can fix the time and fail a
// read of the card. now is asked once the copies are written, just before the rename.
struct StoreSeams {
    WallClock now = [] { return std::chrono::system_clock::now(); };
    FileReader read = ReadSteadyRegularFile;
};

// Dated copies of an effects file and the song file beside it: <root>/<name>/<stamp>/ holds both under
// their own names, and snapshot.info (SnapshotInfo.h). The stamp spells the local time for people;
// which snapshot is the newest goes by the true time in snapshot.info.
//
// A snapshot appears whole or not at all (written into a hidden folder beside it, synced, then renamed
// into place); the store never changes or deletes one, and never writes anywhere but below its root:
// below it no symbolic link is followed. Each call stands alone, so calls may run on several threads
// or processes at once; a lock on <root>/<name> lets one at a time decide and rename, and the hidden
// folders of snapshots that were killed half-way are removed by the next Take of that name.
class SnapshotStore {
public:
    explicit SnapshotStore(std::filesystem::path root, StoreSeams seams = {});

    const std::filesystem::path& Root() const { return root_; }

    // Copies effectsFile and its song file (when there is one) into a new snapshot of the card (kept
    // in the folder its key names, made a safe folder name, and named in its snapshot.info), unless
    // the newest snapshot of that card already holds the same bytes. Only a copy of one state of each
    // file is kept (a file that keeps changing fails), an effects file that does not hold the 33418
    // bytes of the recorder's is refused, and so is a file inside the store itself.
    TakeResult Take(const std::string& effectsFile, const CardIdentity& card) const;

    // As above for a card known by its key alone (CardKeyOf, or a name of a store kept before).
    TakeResult Take(const std::string& effectsFile, std::string_view key) const;

    // All snapshots, newest first.
    SnapshotList List() const;

    // The snapshots of one card, by its key (CardKeyOf), newest first: its history.
    SnapshotList ListOf(std::string_view key) const;

private:
    std::filesystem::path root_;
    StoreSeams seams_;
};

} // namespace sheetlark
