// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/SnapshotStore.h"

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <memory>
#include <optional>
#include <strings.h>
#include <sys/stat.h>

#include "archive/SnapshotName.h"
#include "archive/SyncedWrites.h"
#include "device/CardFiles.h"
#include "device/EffectsFile.h"
#include "device/EscapedName.h"
#include "device/FileDescriptor.h"
#include "device/FilePath.h"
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

// A folder's entries, read through a descriptor of its own so that fd stays open for openat.
Folder ReadFolder(int fd)
{
    const int own = ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    Folder dir(own < 0 ? nullptr : ::fdopendir(own), ::closedir);
    if (own >= 0 && !dir)
        ::close(own);
    return dir;
}

std::string ReadError(const std::string& path, int error)
{
    return "cannot read '" + EscapedName(path) + "': " + FileErrorText(error);
}

std::string StoreWriteError(const fs::path& root, int error)
{
    return "cannot write the snapshot store '" + EscapedName(root.string()) + "': " + FileErrorText(error);
}

std::string StoreReadError(const fs::path& root, int error)
{
    return "cannot read the snapshot store '" + EscapedName(root.string()) + "': " + FileErrorText(error);
}

std::string StoreFolderError(const fs::path& root, const fs::path& folder, int error)
{
    if (error == ELOOP)
        return "cannot write the snapshot store '" + EscapedName(root.string()) + "': '" + EscapedName(folder.string())
            + "' is a symbolic link, not a folder";
    return StoreWriteError(root, error);
}

// Both files are read whole before anything is written, so that a card pulled out mid-way leaves
// nothing behind. A missing song file is fine: a card that never held a song has none. A file of
// another size is no effects file of the recorder (or a torn one) and is never kept.
CardFiles ReadCardFiles(const std::string& effectsFile, const FileReader& read)
{
    CardFiles card;
    WholeFile effects = read(effectsFile);
    if (effects.error != 0)
        return {{}, ReadError(effectsFile, effects.error)};
    if (effects.bytes.size() != effects_layout::kFileSize)
        return {{}, CannotTakeWrongSize("'" + EscapedName(effectsFile) + "'", effects.bytes.size())};
    card.files.push_back({std::string(LastComponent(effectsFile)), std::move(effects.bytes)});

    const std::string songFile = SongInfoPath(effectsFile);
    if (LastComponent(songFile) != card.files.front().name) {
        WholeFile song = read(songFile);
        if (song.error != 0 && song.error != ENOENT)
            return {{}, ReadError(songFile, song.error)};
        if (song.error == 0)
            card.files.push_back({std::string(LastComponent(songFile)), std::move(song.bytes)});
    }
    std::sort(card.files.begin(), card.files.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return card;
}

bool IsRealFolder(int parentFd, const char* name)
{
    struct stat status { };
    return ::fstatat(parentFd, name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(status.st_mode);
}

// The names of an open folder's entries that are folders themselves (not links to one) and not hidden.
std::vector<std::string> VisibleSubfolders(int folderFd)
{
    std::vector<std::string> names;
    Folder dir = ReadFolder(folderFd);
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir.get())) {
        if (entry->d_name[0] != '.' && IsRealFolder(folderFd, entry->d_name))
            names.emplace_back(entry->d_name);
    }
    return names;
}

// Whether the snapshot folder `snapshot` inside nameFd holds exactly these files of the card with
// exactly these bytes.
bool HoldsSameFiles(int nameFd, const std::string& snapshot, const std::vector<CopiedFile>& files)
{
    FileDescriptor fd(-1);
    if (OpenSubfolder(nameFd, snapshot, fd) != 0)
        return false;
    Folder dir = ReadFolder(fd.Get());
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
        const WholeFile kept = ReadWholeFileAt(fd.Get(), file.name);
        return kept.error == 0 && kept.bytes == file.bytes;
    });
}

SnapshotInfo InfoOf(int nameFd, const std::string& snapshot, const SnapshotStamp& stamp)
{
    FileDescriptor fd(-1);
    if (OpenSubfolder(nameFd, snapshot, fd) == 0) {
        const WholeFile text = ReadWholeFileAt(fd.Get(), kSnapshotInfoFileName);
        const std::string_view chars(reinterpret_cast<const char*>(text.bytes.data()), text.bytes.size());
        if (auto info = text.error == 0 ? ParseSnapshotInfo(chars) : std::nullopt)
            return *info;
    }
    return {TimeOfStamp(stamp), {}, {}};
}

bool NewestBy(const Snapshot& a, const Snapshot& b)
{
    if (a.info.takenUtc != b.info.takenUtc)
        return a.info.takenUtc > b.info.takenUtc;
    if (a.stamp != b.stamp)
        return a.stamp > b.stamp;
    return a.name < b.name;
}

// The snapshots in the open folder of one name, newest first.
std::vector<Snapshot> SnapshotsIn(int nameFd, const fs::path& root, const std::string& name)
{
    std::vector<Snapshot> snapshots;
    for (const std::string& folder : VisibleSubfolders(nameFd)) {
        if (const auto stamp = ParseStampFolderName(folder)) {
            snapshots.push_back({name, *stamp, root / name / folder, InfoOf(nameFd, folder, *stamp)});
            // A snapshot kept before cards had keys belongs to the card its folder names.
            if (snapshots.back().info.card.key.empty())
                snapshots.back().info.card.key = name;
        }
    }
    std::sort(snapshots.begin(), snapshots.end(), NewestBy);
    return snapshots;
}

// Opens the store's root to read it; a root not made yet is no error and holds nothing.
int OpenRootToRead(const fs::path& root, FileDescriptor& fd)
{
    fd = FileDescriptor(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return fd.Get() < 0 && errno != ENOENT ? errno : 0;
}

// Whether file lies in folder or below it, both resolved through links; false when either cannot be
// resolved (a store not made yet holds nothing).
bool LiesInFolder(const std::string& file, const fs::path& folder)
{
    const std::unique_ptr<char, decltype(&std::free)> resolvedFolder(::realpath(folder.c_str(), nullptr), &std::free);
    const std::string fileFolder(FolderOf(file));
    const std::unique_ptr<char, decltype(&std::free)> resolvedFile(
        ::realpath(fileFolder.empty() ? "." : fileFolder.c_str(), nullptr), &std::free);
    if (!resolvedFolder || !resolvedFile)
        return false;
    const std::string_view inside = resolvedFile.get();
    const std::string_view store = resolvedFolder.get();
    return inside == store || (inside.starts_with(store) && (store == "/" || inside[store.size()] == '/'));
}

TakeResult Failed(std::string error)
{
    return {TakeOutcome::Failed, {}, std::move(error)};
}

int WriteFiles(int folderFd, const std::vector<CopiedFile>& files)
{
    for (const CopiedFile& file : files) {
        if (const int error = WriteNewFile(folderFd, file.name, file.bytes))
            return error;
    }
    return 0;
}

int WriteInfo(int folderFd, const SnapshotInfo& info)
{
    const std::string text = SnapshotInfoText(info);
    if (const int error = WriteNewFile(folderFd, kSnapshotInfoFileName,
            std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())))
        return error;
    return ::fsync(folderFd) == 0 || errno == EINVAL ? 0 : errno;
}

} // namespace

SnapshotStore::SnapshotStore(fs::path root, StoreSeams seams) : root_(std::move(root)), seams_(std::move(seams)) { }

TakeResult SnapshotStore::Take(const std::string& effectsFile, std::string_view key) const
{
    return Take(effectsFile, CardIdentity {std::string(key), {}, {}});
}

TakeResult SnapshotStore::Take(const std::string& effectsFile, const CardIdentity& identity) const
{
    if (LiesInFolder(effectsFile, root_))
        return Failed("cannot take '" + EscapedName(effectsFile) + "': it lies in the snapshot store '"
            + EscapedName(root_.string()) + "'; take a snapshot of the card or of a copy of its folder");
    for (const std::string& file : {effectsFile, SongInfoPath(effectsFile)}) {
        if (WaitUntilSettled(file, seams_.settle) == SettleOutcome::StillBeingWritten)
            return Failed("cannot take '" + EscapedName(file)
                + "': the file is still being written; take the snapshot once it has been left alone for a few "
                  "seconds");
    }
    const CardFiles card = ReadCardFiles(effectsFile, seams_.read);
    if (!card.error.empty())
        return Failed(card.error);

    FileDescriptor rootFd(-1);
    if (const int error = MakeRootFolder(root_, rootFd))
        return Failed(StoreWriteError(root_, error));
    const std::string safeName = SafeFolderName(identity.key);
    FileDescriptor nameFd(-1);
    if (const int error = MakeSubfolder(rootFd.Get(), safeName, nameFd))
        return Failed(StoreFolderError(root_, root_ / safeName, error));

    // One process at a time decides and renames under a name, so that two that read the same bytes
    // never both keep them; the lock goes with the descriptor, also when a process is killed.
    if (const int error = LockExclusive(nameFd.Get()))
        return Failed(StoreWriteError(root_, error));
    RemoveAbandonedTemporaries(nameFd.Get());

    const std::vector<Snapshot> kept = SnapshotsIn(nameFd.Get(), root_, safeName);
    if (!kept.empty() && HoldsSameFiles(nameFd.Get(), kept.front().folder.filename().string(), card.files))
        return {TakeOutcome::Unchanged, kept.front().folder, {}};

    TemporaryFolder temporary(nameFd.Get());
    if (temporary.Error() != 0)
        return Failed(StoreWriteError(root_, temporary.Error()));
    if (const int error = WriteFiles(temporary.Fd(), card.files))
        return Failed(StoreWriteError(root_, error));
    const auto now = seams_.now();
    CardIdentity keptCard = identity;
    keptCard.key = safeName;
    if (const int error = WriteInfo(temporary.Fd(), {now, CardFolderName(effectsFile), keptCard}))
        return Failed(StoreWriteError(root_, error));

    SnapshotStamp stamp = StampOfTime(now);
    for (; stamp.sequence <= kMostPerSecond; ++stamp.sequence) {
        const std::string target = StampFolderName(stamp);
        const int error = RenameNoReplace(nameFd.Get(), temporary.Name(), target);
        if (error == EEXIST)
            continue;
        if (error != 0)
            return Failed(StoreWriteError(root_, error));
        temporary.Keep();
        if (::fsync(nameFd.Get()) != 0 && errno != EINVAL)
            return Failed(StoreWriteError(root_, errno));
        return {TakeOutcome::Saved, root_ / safeName / target, {}};
    }
    return Failed(StoreWriteError(root_, EEXIST));
}

namespace {

// Why a state cannot be added, or "" when it can.
std::string StateError(const KeptState& state)
{
    if (state.card.empty() || SafeFolderName(state.card) != state.card)
        return "'" + EscapedName(state.card) + "' cannot name a card's folder";
    std::size_t effects = 0;
    for (const auto& [name, bytes] : state.files) {
        if (::strcasecmp(name.c_str(), kEffectsFileName) == 0) {
            ++effects;
            if (bytes.size() != effects_layout::kFileSize)
                return "an effects file of " + EscapedName(state.card) + " holds " + std::to_string(bytes.size())
                    + " bytes; an effects file holds " + std::to_string(effects_layout::kFileSize);
        } else if (::strcasecmp(name.c_str(), kSongInfoFileName) != 0) {
            return "'" + EscapedName(name) + "' is no file of a snapshot";
        }
    }
    return effects == 1 ? std::string() : "a snapshot of " + EscapedName(state.card) + " needs one effects file";
}

// The card's files under the names the recorder writes, whatever letter case they came in.
std::string CardFileName(const std::string& name)
{
    return ::strcasecmp(name.c_str(), kEffectsFileName) == 0 ? kEffectsFileName : kSongInfoFileName;
}

std::vector<CopiedFile> FilesOf(const KeptState& state)
{
    std::vector<CopiedFile> files;
    for (const auto& [name, bytes] : state.files)
        files.push_back({CardFileName(name), bytes});
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return files;
}

bool SameFiles(const std::vector<CopiedFile>& a, const std::vector<CopiedFile>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
        [](const CopiedFile& x, const CopiedFile& y) { return x.name == y.name && x.bytes == y.bytes; });
}

// The files a kept snapshot holds, under the recorder's names (a snapshot keeps the card's own).
std::vector<CopiedFile> FilesOf(const Snapshot& snapshot)
{
    std::vector<CopiedFile> files;
    for (const char* name : {kEffectsFileName, kSongInfoFileName}) {
        if (const auto file = FindIgnoringCase(snapshot.folder.string(), name)) {
            WholeFile read = ReadWholeRegularFile(*file);
            files.push_back({name, std::move(read.bytes)});
        }
    }
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return files;
}

// One card's folder, locked while states are added to it.
struct CardBeingAdded {
    FileDescriptor fd {-1};
    std::vector<Snapshot> kept;
};

} // namespace

AddResult SnapshotStore::Add(const std::vector<KeptState>& states) const
{
    AddResult result;
    for (const KeptState& state : states) {
        if (std::string error = StateError(state); !error.empty())
            return {{}, 0, "cannot add a snapshot: " + error};
    }
    FileDescriptor rootFd(-1);
    if (const int error = MakeRootFolder(root_, rootFd))
        return {{}, 0, StoreWriteError(root_, error)};

    // The cards in name order, each locked as Take locks it, so that two adders never wait on each other.
    std::map<std::string, CardBeingAdded> cards;
    for (const KeptState& state : states)
        cards.try_emplace(state.card);
    for (auto& [name, card] : cards) {
        if (const int error = MakeSubfolder(rootFd.Get(), name, card.fd))
            return {{}, 0, StoreFolderError(root_, root_ / name, error)};
        if (const int error = LockExclusive(card.fd.Get()))
            return {{}, 0, StoreWriteError(root_, error)};
        card.kept = SnapshotsIn(card.fd.Get(), root_, name);
    }

    std::vector<const KeptState*> ordered;
    ordered.reserve(states.size());
    for (const KeptState& state : states)
        ordered.push_back(&state);
    std::stable_sort(ordered.begin(), ordered.end(),
        [](const KeptState* a, const KeptState* b) { return a->info.takenUtc < b->info.takenUtc; });

    struct Pending {
        const KeptState* state;
        std::vector<CopiedFile> files;
        std::unique_ptr<TemporaryFolder> folder;
    };
    std::vector<Pending> pending;
    for (const KeptState* state : ordered) {
        CardBeingAdded& card = cards.at(state->card);
        std::vector<CopiedFile> files = FilesOf(*state);
        // The state before it in its card's history, among those kept and those being added.
        const Snapshot* keptBefore = nullptr;
        for (const Snapshot& kept : card.kept) {
            if (kept.info.takenUtc <= state->info.takenUtc) {
                keptBefore = &kept;
                break;
            }
        }
        const Pending* addedBefore = nullptr;
        for (const Pending& added : pending) {
            if (added.state->card == state->card)
                addedBefore = &added;
        }
        const bool addedIsLater
            = addedBefore && (!keptBefore || addedBefore->state->info.takenUtc >= keptBefore->info.takenUtc);
        const bool same = addedIsLater ? SameFiles(addedBefore->files, files)
                                       : keptBefore && SameFiles(FilesOf(*keptBefore), files);
        if (same) {
            ++result.alreadyKept;
            continue;
        }
        auto folder = std::make_unique<TemporaryFolder>(card.fd.Get());
        if (folder->Error() != 0)
            return {{}, 0, StoreWriteError(root_, folder->Error())};
        const std::string infoText = state->infoText.empty() ? SnapshotInfoText(state->info) : state->infoText;
        int error = WriteFiles(folder->Fd(), files);
        if (error == 0)
            error = WriteNewFile(folder->Fd(), kSnapshotInfoFileName,
                std::span(reinterpret_cast<const std::uint8_t*>(infoText.data()), infoText.size()));
        if (error == 0 && ::fsync(folder->Fd()) != 0 && errno != EINVAL)
            error = errno;
        if (error != 0)
            return {{}, 0, StoreWriteError(root_, error)};
        pending.push_back({state, std::move(files), std::move(folder)});
    }

    for (Pending& added : pending) {
        CardBeingAdded& card = cards.at(added.state->card);
        SnapshotStamp stamp = StampOfTime(added.state->info.takenUtc);
        int error = EEXIST;
        for (; error == EEXIST && stamp.sequence <= kMostPerSecond; ++stamp.sequence) {
            error = RenameNoReplace(card.fd.Get(), added.folder->Name(), StampFolderName(stamp));
            if (error == 0) {
                added.folder->Keep();
                result.added.push_back(root_ / added.state->card / StampFolderName(stamp));
            }
        }
        if (error != 0) {
            result.error = StoreWriteError(root_, error);
            break;
        }
    }
    for (auto& [name, card] : cards) {
        if (::fsync(card.fd.Get()) != 0 && errno != EINVAL && result.error.empty())
            result.error = StoreWriteError(root_, errno);
    }
    return result;
}

SnapshotList SnapshotStore::ListOf(std::string_view key) const
{
    SnapshotList list;
    FileDescriptor rootFd(-1);
    if (const int error = OpenRootToRead(root_, rootFd))
        list.error = StoreReadError(root_, error);
    const std::string safeName = SafeFolderName(key);
    FileDescriptor nameFd(-1);
    if (rootFd.Get() >= 0 && OpenSubfolder(rootFd.Get(), safeName, nameFd) == 0)
        list.snapshots = SnapshotsIn(nameFd.Get(), root_, safeName);
    return list;
}

SnapshotList SnapshotStore::List() const
{
    SnapshotList list;
    FileDescriptor rootFd(-1);
    if (const int error = OpenRootToRead(root_, rootFd))
        list.error = StoreReadError(root_, error);
    if (rootFd.Get() < 0)
        return list;
    for (const std::string& name : VisibleSubfolders(rootFd.Get())) {
        FileDescriptor nameFd(-1);
        if (const int error = OpenSubfolder(rootFd.Get(), name, nameFd)) {
            if (list.error.empty())
                list.error = StoreReadError(root_, error);
            continue;
        }
        std::vector<Snapshot> ofName = SnapshotsIn(nameFd.Get(), root_, name);
        list.snapshots.insert(list.snapshots.end(), ofName.begin(), ofName.end());
    }
    std::sort(list.snapshots.begin(), list.snapshots.end(), NewestBy);
    return list;
}

} // namespace sheetlark
