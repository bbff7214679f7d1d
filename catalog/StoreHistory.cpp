// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/StoreHistory.h"

#include <algorithm>
#include <utility>

#include "archive/SnapshotInfo.h"
#include "device/CardFiles.h"
#include "device/EscapedName.h"

namespace sheetlark {

namespace {

std::string ReadError(const std::string& path, int error)
{
    return "cannot read '" + EscapedName(path) + "': " + FileErrorText(error);
}

} // namespace

StoreHistory ReadStoreHistory(const SnapshotStore& store, const StoreHistoryRequest& request, const StoreSeams& seams)
{
    StoreHistory result;
    PatchHistoryBuilder builder(request.only);
    SnapshotList list = store.ListOf(request.name);
    result.error = std::move(list.error);

    std::vector<std::uint8_t> newest;
    std::reverse(list.snapshots.begin(), list.snapshots.end()); // oldest first
    for (const Snapshot& snapshot : list.snapshots) {
        const HistoryState state {snapshot.info.takenUtc, snapshot.folder.filename().string(), {}};
        result.cardFolders.push_back(snapshot.info.cardFolder);
        const std::optional<std::string> file = FindEffectsFile(snapshot.folder.string());
        if (!file) {
            builder.Skip(
                state, "no " + std::string(kEffectsFileName) + " in '" + EscapedName(snapshot.folder.string()) + "'");
            continue;
        }
        WholeFile read = seams.read(*file);
        if (read.error != 0) {
            builder.Skip(state, ReadError(*file, read.error));
            continue;
        }
        builder.Add({state.taken, state.label, read.bytes});
        newest = std::move(read.bytes);
    }

    if (request.cardFile) {
        const WholeFile card = seams.read(*request.cardFile);
        if (card.error != 0) {
            if (result.error.empty())
                result.error = ReadError(*request.cardFile, card.error);
        } else if (card.bytes != newest) {
            builder.Add({seams.now(), {}, card.bytes});
            result.cardFolders.push_back(CardFolderName(*request.cardFile));
        }
    }
    result.history = std::move(builder).Finish();
    return result;
}

} // namespace sheetlark
