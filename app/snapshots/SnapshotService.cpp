// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/snapshots/SnapshotService.h"

#include <filesystem>
#include <system_error>

#include <QFile>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include "app/platform/DisplayPath.h"
#include "archive/SnapshotName.h"
#include "device/CardFiles.h"
#include "sheets/DisplayText.h"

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

std::optional<std::string> NewestSnapshotFile(const SnapshotStore& store, std::string_view name)
{
    for (const Snapshot& snapshot : store.ListOf(name).snapshots) {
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
        .arg(SnapshotTimeText(snapshot.stamp), QString::fromStdString(FileSystemText(snapshot.name)));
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

SnapshotService::SnapshotService(SnapshotRootResult root, QObject* parent)
    : QObject(parent), m_root(std::move(root)) { }

void SnapshotService::take(const std::string& effectsFile, const std::string& name)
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
        [store = SnapshotStore(m_root.root), effectsFile, name] { return store.Take(effectsFile, name); }));
}

QString SnapshotService::emptyListText() const
{
    if (m_root.root.empty())
        return QStringLiteral("No snapshot can be kept: %1.").arg(QString::fromStdString(m_root.error));
    return QStringLiteral("No snapshot is kept in %1 yet.").arg(DisplayPath(folderFor(std::nullopt)));
}

QString SnapshotService::folderFor(const std::optional<std::string>& name) const
{
    const fs::path& root = m_root.root;
    if (root.empty())
        return QString();
    if (name) {
        const std::filesystem::path folder = root / SafeFolderName(*name);
        std::error_code error;
        if (std::filesystem::is_directory(folder, error))
            return Native(folder);
    }
    return Native(root);
}

std::optional<std::string> SnapshotService::newestFileOf(const std::string& name) const
{
    if (m_root.root.empty())
        return std::nullopt;
    return NewestSnapshotFile(SnapshotStore(m_root.root), name);
}

std::vector<ListedSnapshot> SnapshotService::listed() const
{
    return ListedSnapshots(m_root.root);
}

} // namespace sheetlark
