// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QObject>
#include <QString>

#include "archive/SnapshotOrigin.h"
#include "archive/SnapshotRoot.h"
#include "archive/SnapshotStore.h"
#include "sheets/EffectsDocument.h"

namespace sheetlark {

// The status bar's text for a snapshot taken: "Snapshot saved: FOLDER", "Snapshot unchanged: FOLDER"
// (the newest one, which already holds the same bytes) or "Snapshot failed: REASON".
QString SnapshotStatusText(const TakeResult& result);

// The effects file of the newest snapshot of the card with this key, or nothing when there is none.
std::optional<std::string> NewestSnapshotFile(const SnapshotStore& store, std::string_view key);

// "2026-12-17 08:49": when a snapshot was taken, in local time, as the window shows it.
QString SnapshotTimeText(const SnapshotStamp& stamp);

// "Snapshot 2026-12-17 08:49 (MICRO_BR)": a snapshot named by its time and card, in the title and
// the compare window.
QString SnapshotText(const SnapshotOrigin& snapshot);

// The snapshot store's snapshots, newest first, as sheetlark-snapshot --list gives them, each with its
// effects file; a snapshot without one is left out.
struct ListedSnapshot {
    SnapshotOrigin origin;
    std::string effectsFile;
};
std::vector<ListedSnapshot> ListedSnapshots(const std::filesystem::path& root);

// What changed on a card since its newest snapshot.
struct CardChanges {
    std::string effectsFile; // the card's
    std::string snapshotFile; // the effects file of the snapshot
    SnapshotOrigin snapshot;
    std::size_t changedPatches = 0; // the patches whose sheets differ, as the compare window lists them
};

// "1 patch", "3 patches".
QString PatchCountText(std::size_t count);

// "3 patches changed on the card MICRO_BR since its snapshot of 2026-12-17 08:49."
QString CardChangesText(const CardChanges& changes);

// The window's way to the snapshot store at the root it was given. Taking a snapshot reads the card and syncs the
// store, which can take long on a slow card, so it runs on a worker thread and its outcome comes back as a signal.
class SnapshotService final : public QObject {
    Q_OBJECT

public:
    // root.root is empty when no store could be found; root.error then says why.
    explicit SnapshotService(SnapshotRootResult root, QObject* parent = nullptr);

    // Takes a snapshot of effectsFile (and its song file) of the card; finished() tells the outcome.
    void take(const std::string& effectsFile, const CardIdentity& card);

    // Where to look for snapshots: the folder of the card with this key in the store when it exists,
    // else the store's root; an empty text when the store has no root.
    QString folderFor(const std::optional<std::string>& key) const;

    // The effects file of the newest snapshot of the card with this key, or nothing.
    std::optional<std::string> newestFileOf(const std::string& key) const;

    // The card's effects file beside the newest snapshot of the card with this key; nothing when
    // there is none, or when either file cannot be read.
    std::optional<CardChanges> changesSinceNewest(const std::string& effectsFile, const std::string& key) const;

    const SnapshotRootResult& root() const { return m_root; }

    // The store's snapshots, newest first.
    std::vector<ListedSnapshot> listed() const;

    // What the snapshot list says while it holds none: where snapshots are kept, or why none can be.
    QString emptyListText() const;

signals:
    void finished(const QString& statusText);

private:
    SnapshotRootResult m_root;
};

} // namespace sheetlark
