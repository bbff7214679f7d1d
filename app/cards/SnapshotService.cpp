// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/cards/SnapshotService.h"

#include <filesystem>
#include <system_error>

#include <QFile>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include "archive/SnapshotName.h"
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

// path made absolute and normal by its names alone, without a trailing separator.
fs::path Normal(const fs::path& path, std::error_code& error)
{
    fs::path normal = fs::absolute(path, error).lexically_normal();
    return normal.has_filename() ? normal : normal.parent_path();
}

// The name of the card folder a snapshot was taken from, as the store keeps it with the snapshot.
std::optional<std::string> KeptCardFolder(const SnapshotInfo& info)
{
    return info.cardFolder.empty() ? std::nullopt : std::optional<std::string>(info.cardFolder);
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

std::optional<SnapshotOrigin> SnapshotOriginOf(const fs::path& root, const std::string& effectsFile)
{
    if (root.empty())
        return std::nullopt;
    std::error_code error;
    const fs::path file = Normal(fs::path(effectsFile), error);
    const fs::path snapshotFolder = file.parent_path();
    const fs::path nameFolder = snapshotFolder.parent_path();
    const std::optional<SnapshotStamp> stamp = ParseStampFolderName(snapshotFolder.filename().string());
    if (error || !stamp || nameFolder.parent_path() != Normal(root, error))
        return std::nullopt;
    SnapshotOrigin origin {nameFolder.filename().string(), *stamp, std::nullopt};
    for (const Snapshot& kept : SnapshotStore(root).ListOf(origin.name).snapshots) {
        if (kept.folder.filename() == snapshotFolder.filename())
            origin.cardFolder = KeptCardFolder(kept.info);
    }
    return origin;
}

std::optional<std::string> SnapshotFolderName(const SnapshotOrigin& snapshot)
{
    if (!snapshot.cardFolder)
        return std::nullopt;
    return *snapshot.cardFolder + " (snapshot " + SnapshotTimeText(snapshot.stamp).toStdString() + ")";
}

EffectsLoadResult LoadShownDocument(const fs::path& root, const std::string& fileName, EffectsDocument& document)
{
    const EffectsLoadResult load = LoadEffectsDocument(fileName, document, AbsoluteForDisplay(fileName));
    const std::optional<SnapshotOrigin> snapshot = SnapshotOriginOf(root, document.fileName);
    document.folderName = snapshot ? SnapshotFolderName(*snapshot) : std::nullopt;
    return load;
}

QString SnapshotTimeText(const SnapshotStamp& stamp)
{
    return QString::asprintf("%04d-%02d-%02d %02d:%02d", stamp.year, stamp.month, stamp.day, stamp.hour, stamp.minute);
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
            listed.push_back({{snapshot.name, snapshot.stamp, KeptCardFolder(snapshot.info)}, *file});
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
