// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "archive/SnapshotStore.h"

namespace sheetlark {

// A history moved as one zip file between computers and the web page. Its entries are the store's
// own layout: <card>/<stamp>/Effects3.br1, <card>/<stamp>/SONGINF2.BR0 (where the snapshot has one)
// and <card>/<stamp>/snapshot.info, which carries the true time and the card's identity
// (docs/ARCHITECTURE.md spells the layout out for the page's writer). Written and read with
// libarchive; nothing else reads or writes a zip.

struct ExportResult {
    std::size_t snapshots = 0;
    std::string error; // why no zip was written, in plain words
};

// Writes every snapshot of the store into zipFile, whole or not at all.
ExportResult ExportHistory(const SnapshotStore& store, const std::string& zipFile);

struct ImportResult {
    std::vector<std::filesystem::path> added;
    std::size_t alreadyKept = 0;
    std::string error; // why nothing of the zip was kept, in plain words
};

// Adds the zip's snapshots to the store through SnapshotStore::Add, whole or nothing. A zip with an
// entry that would land outside the store ("../", an absolute name, a link), any entry that is not a
// snapshot's file, an effects file of the wrong size or damage of any kind is refused whole.
ImportResult ImportHistory(const SnapshotStore& store, const std::string& zipFile);

} // namespace sheetlark
