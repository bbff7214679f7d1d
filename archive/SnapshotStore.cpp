// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/SnapshotStore.h"

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>

#include "archive/SnapshotName.h"
#include "archive/SyncedWrites.h"
#include "device/EscapedName.h"
#include "device/FileDescriptor.h"
#include "device/SongInfo.h"

namespace sheetlark {

namespace fs = std::filesystem;

namespace {

// More snapshots of one name within one second than this means something is wrong with the store.
constexpr int kMostPerSecond = 1000;

struct CopiedFile {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

struct CardFiles {
    std::vector<CopiedFile> files; // sorted by name
    std::string error;
};

using Folder = std::unique_ptr<DIR, int (*)(DIR*)>;

Folder OpenFolder(const fs::path& folder)
{
    return Folder(::opendir(folder.c_str()), ::closedir);
}

std::string BaseName(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ReadError(const std::string& path, int error)
{
    return "cannot read '" + EscapedName(path) + "': " + ErrorText(error);
}

std::string StoreWriteError(const fs::path& root, int error)
{
    return "cannot write the snapshot store '" + EscapedName(root.string()) + "': " + ErrorText(error);
}

std::string StoreReadError(const fs::path& root, int error)
{
    return "cannot read the snapshot store '" + EscapedName(root.string()) + "': " + ErrorText(error);
}

// Both files are read whole before anything is written, so that a card pulled out mid-way leaves
// nothing behind. A missing song file is fine: a card that never held a song has none.
CardFiles ReadCardFiles(const std::string& effectsFile, const FileReader& read)
{
    CardFiles card;
    WholeFile effects = read(effectsFile);
    if (effects.error != 0)
        return {{}, ReadError(effectsFile, effects.error)};
    card.files.push_back({BaseName(effectsFile), std::move(effects.bytes)});

    const std::string songFile = SongInfoPath(effectsFile);
    if (BaseName(songFile) != card.files.front().name) {
        WholeFile song = read(songFile);
        if (song.error != 0 && song.error != ENOENT)
            return {{}, ReadError(songFile, song.error)};
        if (song.error == 0)
            card.files.push_back({BaseName(songFile), std::move(song.bytes)});
    }
    std::sort(card.files.begin(), card.files.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return card;
}

bool IsRealFolder(int parentFd, const char* name)
{
    struct stat status { };
    return ::fstatat(parentFd, name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(status.st_mode);
}

// The names of a folder's entries that are folders themselves (not links to one) and not hidden. A
// folder of the store at root that cannot be read sets storeError; one not made yet holds none.
std::vector<std::string> VisibleSubfolders(const fs::path& folder, const fs::path& root, std::string& storeError)
{
    Folder dir = OpenFolder(folder);
    if (!dir) {
        const int error = errno;
        if (error != ENOENT)
            storeError = StoreReadError(root, error);
        return {};
    }
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir.get())) {
        if (entry->d_name[0] != '.' && IsRealFolder(::dirfd(dir.get()), entry->d_name))
            names.emplace_back(entry->d_name);
    }
    return names;
}

// Whether a snapshot folder holds exactly these files of the card with exactly these bytes.
bool HoldsSameFiles(const fs::path& snapshot, const std::vector<CopiedFile>& files)
{
    Folder dir = OpenFolder(snapshot);
    if (!dir)
        return false;
    std::size_t entries = 0;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view entryName = entry->d_name;
        if (entryName != "." && entryName != ".." && entryName != kSnapshotInfoFileName)
            ++entries;
    }
    if (entries != files.size())
        return false;
    return std::all_of(files.begin(), files.end(), [&](const CopiedFile& file) {
        const WholeFile kept = ReadWholeRegularFile((snapshot / file.name).string());
        return kept.error == 0 && kept.bytes == file.bytes;
    });
}

SnapshotInfo InfoOf(const fs::path& snapshot, const SnapshotStamp& stamp)
{
    const WholeFile text = ReadWholeRegularFile((snapshot / kSnapshotInfoFileName).string());
    if (text.error == 0) {
        if (auto info
            = ParseSnapshotInfo(std::string_view(reinterpret_cast<const char*>(text.bytes.data()), text.bytes.size())))
            return *info;
    }
    return {TimeOfStamp(stamp), {}};
}

bool NewestBy(const Snapshot& a, const Snapshot& b)
{
    if (a.info.takenUtc != b.info.takenUtc)
        return a.info.takenUtc > b.info.takenUtc;
    if (a.stamp != b.stamp)
        return a.stamp > b.stamp;
    return a.name < b.name;
}

SnapshotList SnapshotsUnder(const fs::path& root, const std::string& name)
{
    SnapshotList list;
    const fs::path nameFolder = root / name;
    for (const std::string& folder : VisibleSubfolders(nameFolder, root, list.error)) {
        if (const auto stamp = ParseStampFolderName(folder))
            list.snapshots.push_back({name, *stamp, nameFolder / folder, InfoOf(nameFolder / folder, *stamp)});
    }
    std::sort(list.snapshots.begin(), list.snapshots.end(), NewestBy);
    return list;
}

TakeResult Failed(std::string error)
{
    return {TakeOutcome::Failed, {}, std::move(error)};
}

int WriteFiles(const fs::path& folder, const std::vector<CopiedFile>& files, const SnapshotInfo& info)
{
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (fd.Get() < 0)
        return errno;
    for (const CopiedFile& file : files) {
        if (const int error = WriteNewFile(fd.Get(), file.name, file.bytes))
            return error;
    }
    const std::string infoText = SnapshotInfoText(info);
    const std::span infoBytes(reinterpret_cast<const std::uint8_t*>(infoText.data()), infoText.size());
    if (const int error = WriteNewFile(fd.Get(), kSnapshotInfoFileName, infoBytes))
        return error;
    return SyncFolder(folder);
}

} // namespace

SnapshotStore::SnapshotStore(fs::path root, StoreSeams seams) : root_(std::move(root)), seams_(std::move(seams)) { }

TakeResult SnapshotStore::Take(const std::string& effectsFile, std::string_view name) const
{
    const CardFiles card = ReadCardFiles(effectsFile, seams_.read);
    if (!card.error.empty())
        return Failed(card.error);

    const std::string safeName = SafeFolderName(name);
    const fs::path nameFolder = root_ / safeName;
    if (const int error = MakeFolders(nameFolder))
        return Failed(StoreWriteError(root_, error));

    const auto newestIfSame = [&]() -> std::optional<fs::path> {
        const SnapshotList kept = ListOf(safeName);
        if (kept.snapshots.empty() || !HoldsSameFiles(kept.snapshots.front().folder, card.files))
            return std::nullopt;
        return kept.snapshots.front().folder;
    };
    if (auto same = newestIfSame())
        return {TakeOutcome::Unchanged, *same, {}};

    TemporaryFolder temporary(nameFolder);
    if (temporary.Error() != 0)
        return Failed(StoreWriteError(root_, temporary.Error()));
    const auto now = seams_.now();
    if (const int error = WriteFiles(temporary.Path(), card.files, {now, CardFolderName(effectsFile)}))
        return Failed(StoreWriteError(root_, error));

    // Another process may have kept the same bytes while these were written.
    if (auto same = newestIfSame())
        return {TakeOutcome::Unchanged, *same, {}};

    SnapshotStamp stamp = StampOfTime(now);
    for (; stamp.sequence <= kMostPerSecond; ++stamp.sequence) {
        const fs::path target = nameFolder / StampFolderName(stamp);
        const int error = RenameNoReplace(temporary.Path(), target);
        if (error == EEXIST)
            continue;
        if (error != 0)
            return Failed(StoreWriteError(root_, error));
        temporary.Keep();
        if (const int syncError = SyncFolder(nameFolder))
            return Failed(StoreWriteError(root_, syncError));
        return {TakeOutcome::Saved, target, {}};
    }
    return Failed(StoreWriteError(root_, EEXIST));
}

SnapshotList SnapshotStore::ListOf(std::string_view name) const
{
    return SnapshotsUnder(root_, SafeFolderName(name));
}

SnapshotList SnapshotStore::List() const
{
    SnapshotList list;
    for (const std::string& name : VisibleSubfolders(root_, root_, list.error)) {
        SnapshotList ofName = SnapshotsUnder(root_, name);
        if (list.error.empty())
            list.error = std::move(ofName.error);
        list.snapshots.insert(list.snapshots.end(), ofName.snapshots.begin(), ofName.snapshots.end());
    }
    std::sort(list.snapshots.begin(), list.snapshots.end(), NewestBy);
    return list;
}

} // namespace sheetlark
