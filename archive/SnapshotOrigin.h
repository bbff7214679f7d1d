// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "archive/SnapshotStamp.h"
#include "archive/SnapshotStore.h"

namespace sheetlark {

// Where a snapshot came from, for the texts that name it.
struct SnapshotOrigin {
    std::string name; // the card's label or folder name it is kept under
    SnapshotStamp stamp;
    std::optional<std::string> cardFolder; // the name of the card folder it was taken from, when kept
    // The name people know its card by, its label or folder name ("MICRO_BR"): the key without the
    // volume serial or path digest that tells cards of one name apart. Empty: the key is that name.
    std::string cardName = {};

    // What the texts that name a snapshot call its card.
    const std::string& CardName() const { return cardName.empty() ? name : cardName; }
};

// The origin of a snapshot the store lists.
SnapshotOrigin OriginOf(const Snapshot& snapshot);

// The key of the card whose snapshot effectsFile is (<root>/<key>/<stamp>/<file>), or nothing for any
// other file. Only the names decide: nothing of the store is read.
std::optional<std::string> SnapshotCardKeyIn(const std::filesystem::path& root, const std::string& effectsFile);

// The snapshot whose effects file effectsFile is (<root>/<name>/<stamp>/<file> in the store under
// root), or nothing for any other file. Only the names decide; the store is read for the card folder.
std::optional<SnapshotOrigin> SnapshotOriginIn(const std::filesystem::path& root, const std::string& effectsFile);

// "2026-12-17 08:49": when a snapshot was taken, in local time.
std::string SnapshotTakenText(const SnapshotStamp& stamp);

// What a snapshot's Folder line names: "BR0 (snapshot 2026-12-17 08:49)", the card folder it was
// taken from and when; nothing when the snapshot does not say which folder that was.
std::optional<std::string> SnapshotFolderName(const SnapshotOrigin& snapshot);

// The Folder line's name for an effects file in the snapshot store at root, as the window and the
// printer both show it; nothing for any other file, whose Folder line names its folder.
std::optional<std::string> SnapshotSheetFolder(const std::filesystem::path& root, const std::string& effectsFile);

} // namespace sheetlark
