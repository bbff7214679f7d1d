// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/snapshots/SnapshotService.h"

#include <filesystem>
#include <system_error>

#include <QFile>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include "app/platform/DisplayPath.h"
#include "archive/SnapshotName.h"
#include "catalog/ShownDocument.h"
#include "device/CardFiles.h"
#include "sheets/DisplayText.h"
#include "sheets/SheetComparison.h"

namespace sheetlark {

namespace {

namespace fs = std::filesystem;

QString Native(const std::filesystem::path& path)
{
    return QFile::decodeName(path.c_str());
}

} // namespace

QString SnapshotStatusText(const TakeResult& result)
{
    switch (result.outcome) {
    case TakeOutcome::Saved:
        return QStringLiteral("Snapshot saved: ") + Native(result.folder);
    case TakeOutcome::Unchanged:
        return QStringLiteral("Snapshot unchanged: ") + Native(result.folder);
    case TakeOutcome::Failed:
        break;
    }
    return QStringLiteral("Snapshot failed: ") + QString::fromStdString(result.error);
}

std::optional<std::string> NewestSnapshotFile(const SnapshotStore& store, std::string_view key)
{
    for (const Snapshot& snapshot : store.ListOf(key).snapshots) {
        if (std::optional<std::string> file = FindEffectsFile(snapshot.folder.string()))
            return file;
    }
    return std::nullopt;
}

QString SnapshotTimeText(const SnapshotStamp& stamp)
{
    return QString::fromStdString(SnapshotTakenText(stamp));
}

QString SnapshotText(const SnapshotOrigin& snapshot)
{
    return QStringLiteral("Snapshot %1 (%2)")
        .arg(SnapshotTimeText(snapshot.stamp), QString::fromStdString(FileSystemText(snapshot.CardName())));
}

std::vector<ListedSnapshot> ListedSnapshots(const fs::path& root)
{
    std::vector<ListedSnapshot> listed;
    if (root.empty())
        return listed;
    for (const Snapshot& snapshot : SnapshotStore(root).List().snapshots) {
        if (std::optional<std::string> file = FindEffectsFile(snapshot.folder.string()))
            listed.push_back({OriginOf(snapshot), *file});
    }
    return listed;
}

QString PatchCountText(std::size_t count)
{
    return count == 1 ? QStringLiteral("1 patch") : QStringLiteral("%1 patches").arg(count);
}

QString CardChangesText(const CardChanges& changes)
{
    return QStringLiteral("%1 changed on the card %2 since its snapshot of %3.")
        .arg(PatchCountText(changes.changedPatches),
            QString::fromStdString(FileSystemText(changes.snapshot.CardName())),
            SnapshotTimeText(changes.snapshot.stamp));
}

SnapshotService::SnapshotService(SnapshotRootResult root, QObject* parent)
    : QObject(parent), m_root(std::move(root)) { }

void SnapshotService::take(const std::string& effectsFile, const CardIdentity& card)
{
    if (m_root.root.empty()) {
        emit finished(SnapshotStatusText({TakeOutcome::Failed, {}, m_root.error}));
        return;
    }
    auto* watcher = new QFutureWatcher<TakeResult>(this);
    connect(watcher, &QFutureWatcher<TakeResult>::finished, this, [this, watcher] {
        emit finished(SnapshotStatusText(watcher->result()));
        watcher->deleteLater();
    });
    watcher->setFuture(QtConcurrent::run(
        [store = SnapshotStore(m_root.root), effectsFile, card] { return store.Take(effectsFile, card); }));
}

QString SnapshotService::emptyListText() const
{
    if (m_root.root.empty())
        return QStringLiteral("No snapshot can be kept: %1.").arg(QString::fromStdString(m_root.error));
    return QStringLiteral("No snapshot is kept in %1 yet.").arg(DisplayPath(folderFor(std::nullopt)));
}

QString SnapshotService::folderFor(const std::optional<std::string>& key) const
{
    const fs::path& root = m_root.root;
    if (root.empty())
        return QString();
    if (key) {
        const std::filesystem::path folder = root / SafeFolderName(*key);
        std::error_code error;
        if (std::filesystem::is_directory(folder, error))
            return Native(folder);
    }
    return Native(root);
}

std::optional<std::string> SnapshotService::newestFileOf(const std::string& key) const
{
    if (m_root.root.empty())
        return std::nullopt;
    return NewestSnapshotFile(SnapshotStore(m_root.root), key);
}

std::optional<CardChanges> SnapshotService::changesSinceNewest(
    const std::string& effectsFile, const std::string& key) const
{
    const std::optional<std::string> snapshotFile = newestFileOf(key);
    if (!snapshotFile)
        return std::nullopt;
    const std::optional<SnapshotOrigin> origin = SnapshotOriginIn(m_root.root, *snapshotFile);
    EffectsDocument card;
    EffectsDocument snapshot;
    if (!origin || !LoadShownDocument(m_root.root, effectsFile, card).opened
        || !LoadShownDocument(m_root.root, *snapshotFile, snapshot).opened)
        return std::nullopt;
    return CardChanges {card.fileName, snapshot.fileName, *origin,
        DifferingSheets(FileSheets(snapshot.View()), FileSheets(card.View())).size()};
}

std::vector<ListedSnapshot> SnapshotService::listed() const
{
    return ListedSnapshots(m_root.root);
}

} // namespace sheetlark
