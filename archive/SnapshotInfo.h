// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sheetlark {

// The small text file inside every snapshot folder that says when it was taken and where from; it is
// written with the copies, before the folder is renamed into place.
inline constexpr const char* kSnapshotInfoFileName = "snapshot.info";

// Which card a snapshot belongs to. A history belongs to one card: every card is labelled "MICRO_BR"
// and every copy on disk sits in a folder "BR0", so neither name tells one from another.
struct CardIdentity {
    // The key a card's snapshots are grouped by, which is also the name of the store's folder that
    // keeps them: "MICRO_BR 6C75-95FF" (the label and the FAT volume serial) for a card, "BR0
    // 5b1a0c9e3d2f4a67" (the folder name and a digest of its absolute path) for a copy on disk, and for
    // snapshots kept before there was one, the name of the folder they are in ("MICRO_BR").
    std::string key;
    std::string volumeSerial; // the serial the key was made from, empty for a copy on disk
    std::string cardPath; // the absolute card folder the key was made from, empty for a card

    bool operator==(const CardIdentity&) const = default;
};

struct SnapshotInfo {
    // The true time the snapshot was taken. The folder name spells the local time, which a change of
    // time zone or the end of daylight saving time can move backwards; snapshots order by this one.
    std::chrono::system_clock::time_point takenUtc {};
    // The name of the card folder that held the effects file ("BR0"), escaped for display; empty when
    // unknown.
    std::string cardFolder;
    // The card it was taken of; an empty key when the snapshot.info does not say (kept before there
    // was one), and then the folder the snapshot is in says.
    CardIdentity card = {};

    bool operator==(const SnapshotInfo&) const = default;
};

// "taken-utc=2026-12-17T08:49:12.345Z\ncard-folder=BR0\ncard=MICRO_BR 6C75-95FF\nvolume-serial=6C75-95FF\n";
// the card's lines only where they are known, card-path in place of volume-serial for a copy on disk.
std::string SnapshotInfoText(const SnapshotInfo& info);

// The info a snapshot.info text holds, or nothing when it has no valid taken-utc line. Unknown keys
// are skipped, so that later versions may add some.
std::optional<SnapshotInfo> ParseSnapshotInfo(std::string_view text);

// The info in snapshotFolder/snapshot.info, or nothing when the folder has none (a snapshot kept
// before there was one, or a folder that is no snapshot).
std::optional<SnapshotInfo> ReadSnapshotInfo(const std::filesystem::path& snapshotFolder);

// "2026-12-17T08:49:12.345Z", and back; nothing for any other spelling.
std::string UtcText(std::chrono::system_clock::time_point time);
std::optional<std::chrono::system_clock::time_point> ParseUtcText(std::string_view text);

// The name of the folder that holds an effects file, as kept in the info: "BR0" for
// "/media/u/MICRO_BR/ROLAND/BR0/Effects3.br1". A name without a folder part is looked up in the working
// folder; empty when that fails.
std::string CardFolderName(const std::string& effectsFile);

} // namespace sheetlark
