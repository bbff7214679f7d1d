// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "archive/SnapshotInfo.h"
#include "archive/SnapshotStore.h"
#include "device/AtomicFile.h"

namespace sheetlark {

// Putting a snapshot's effects file back on the card. Only the card's effects file is written, and
// only the bytes a snapshot holds, which the recorder itself once wrote: the song file belongs to
// the songs on the card and stays, and no file is assembled from parts of others, since the file's
// heads are not understood. The steps, in this order:
//   1. PlanRestore reads both files and refuses either when it is not of an effects file's size (the
//      window asks the user here, showing what will change);
//   2. CarryOutRestore keeps the card's present state as a snapshot, so that the restore can be undone,
//      and refuses to go on when that state is not the one planned over (the card changed since);
//   3. writes the snapshot's bytes whole or not at all on the card's own file system (a temporary file
//      beside the target, written, synced, renamed over it, the folder synced);
//   4. reads the file back and compares it with the snapshot's bytes.
// A failure before step 3 leaves the card as it was; a failed write too (a full or read-only card, a
// card pulled out), since the rename is the only step that changes what the target holds.

enum class RestoreProblem {
    None,
    WrongSize, // the snapshot's or the card's file is no effects file of the recorder's size
    Unreadable, // the snapshot's or the card's file cannot be read
    CardChanged, // the card's file is no longer the one planned over
    EarlierStateNotKept, // the snapshot of the card's present state failed
    CardFull,
    CardReadOnly,
    CardGone, // pulled out, or failing to read or write
    WriteFailed, // any other reason the write failed
    ReadBackDiffers, // written, but the card gives back other bytes (or none)
};

struct RestorePlan {
    std::string snapshotFile; // the snapshot's effects file
    std::string target; // the card's effects file
    std::vector<std::uint8_t> snapshotBytes;
    std::vector<std::uint8_t> cardBytes; // the card's file as it was read when planned
    RestoreProblem problem = RestoreProblem::None;
    std::string error; // why the restore cannot go on, in plain words; empty when it can

    bool Ready() const { return error.empty(); }
    bool ChangesNothing() const { return snapshotBytes == cardBytes; }
};

// snapshot is a snapshot's folder as the store lists it (or the effects file in it); target is the
// card's effects file (EffectsFileOfPath finds it for a card's mount point or folder).
RestorePlan PlanRestore(const std::string& snapshot, const std::string& target);

struct RestoreResult {
    // The card's file holds the snapshot's bytes, read back and compared; or it held them already,
    // and then nothing was kept or written.
    bool restored = false;
    RestoreProblem problem = RestoreProblem::None;
    std::string error; // why not, in plain words, saying whether the card's file is unchanged
    std::filesystem::path earlierState; // the snapshot that keeps the card's state from before; empty if none
    bool earlierStateTakenNow = false; // false: the newest snapshot of the card already held that state
    std::size_t bytesWritten = 0; // 0 when the card already held the snapshot's bytes
};

// Reads a file as the medium holds it: the system's cached pages of it are dropped first, where the
// system lets them go, so that the read back is no copy of what was just written.
WholeFile ReadBackFromCard(const std::string& path);

// The bytes free for an unprivileged writer on the file system that holds folder; nothing when it
// cannot be asked.
std::optional<std::uint64_t> FreeBytesIn(const std::string& folder);

// What the restore asks of the world, so that tests can fail the write or the read back.
struct RestoreSeams {
    std::function<AtomicWriteResult(const std::string& path, std::string_view bytes)> write = WriteFileAtomically;
    FileReader readBack = ReadBackFromCard;
    // Asked before writing, since FAT drivers in user space report a full card as any error at all.
    std::function<std::optional<std::uint64_t>(const std::string& folder)> freeBytes = FreeBytesIn;
};

// Steps 2 to 4 of a plan that is Ready; the card's present state is kept in store under card.
RestoreResult CarryOutRestore(
    const SnapshotStore& store, const RestorePlan& plan, const CardIdentity& card, const RestoreSeams& seams = {});

} // namespace sheetlark
