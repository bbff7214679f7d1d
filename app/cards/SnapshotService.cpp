// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/cards/SnapshotService.h"

#include <filesystem>
#include <system_error>

#include <QFile>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include "archive/SnapshotName.h"
#include "archive/SnapshotRoot.h"
#include "device/CardFiles.h"
#include "device/FilePath.h"
#include "sheets/DisplayText.h"

namespace sheetlark {

namespace {

namespace fs = std::filesystem;

QString Native(const std::filesystem::path& path)
{
    return QFile::decodeName(path.c_str());
}

SnapshotRootResult StoreRoot()
{
    return SnapshotRoot(std::nullopt, ProcessEnvironment());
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

std::optional<SnapshotOrigin> SnapshotOriginOf(const std::string& effectsFile)
{
    return SnapshotOriginIn(StoreRoot().root, effectsFile);
}

EffectsLoadResult LoadShownDocument(const std::string& fileName, EffectsDocument& document)
{
    const EffectsLoadResult load = LoadEffectsDocument(fileName, document, AbsoluteForDisplay(fileName));
    document.folderName = SnapshotSheetFolder(document.fileName);
    return load;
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

std::vector<ListedSnapshot> ListedSnapshots()
{
    const fs::path root = StoreRoot().root;
    std::vector<ListedSnapshot> listed;
    if (root.empty())
        return listed;
    for (const Snapshot& snapshot : SnapshotStore(root).List().snapshots) {
        if (std::optional<std::string> file = FindEffectsFile(snapshot.folder.string()))
            listed.push_back({OriginOf(snapshot), *file});
    }
    return listed;
}

SnapshotService::SnapshotService(QObject* parent) : QObject(parent) { }

void SnapshotService::take(const std::string& effectsFile, const std::string& name)
{
    const SnapshotRootResult root = StoreRoot();
    if (root.root.empty()) {
        emit finished(SnapshotStatusText({TakeOutcome::Failed, {}, root.error}));
        return;
    }
    auto* watcher = new QFutureWatcher<TakeResult>(this);
    connect(watcher, &QFutureWatcher<TakeResult>::finished, this, [this, watcher] {
        emit finished(SnapshotStatusText(watcher->result()));
        watcher->deleteLater();
    });
    watcher->setFuture(QtConcurrent::run(
        [store = SnapshotStore(root.root), effectsFile, name] { return store.Take(effectsFile, name); }));
}

QString SnapshotService::folderFor(const std::optional<std::string>& name) const
{
    const std::filesystem::path root = StoreRoot().root;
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
    const std::filesystem::path root = StoreRoot().root;
    if (root.empty())
        return std::nullopt;
    return NewestSnapshotFile(SnapshotStore(root), name);
}

} // namespace sheetlark
