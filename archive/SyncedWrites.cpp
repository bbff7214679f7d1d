// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/SyncedWrites.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace sheetlark {

namespace fs = std::filesystem;

namespace {

// Hidden, so that listing never shows a snapshot that is still being written.
constexpr std::string_view kTemporaryPrefix = ".taking-";
constexpr int kNameAttempts = 100;

int SyncFd(int fd)
{
    if (::fsync(fd) == 0)
        return 0;
    // As SyncFolder: some file systems cannot sync a folder's entries and say so.
    return errno == EINVAL || errno == ENOTSUP ? 0 : errno;
}

std::string RandomSuffix()
{
    static constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // Seeded afresh each time: processes forked from one parent would otherwise draw the same names.
    std::mt19937 random {std::random_device {}()};
    std::string suffix(6, 'x');
    for (char& letter : suffix)
        letter = kLetters[random() % kLetters.size()];
    return suffix;
}

// The names in an open folder, without "." and "..".
std::vector<std::string> EntryNames(int folderFd)
{
    std::vector<std::string> names;
    const int fd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return names;
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::fdopendir(fd), ::closedir);
    if (!dir) {
        ::close(fd);
        return names;
    }
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    return names;
}

// Removes a temporary folder: the files it holds (a temporary never holds folders), then itself.
void RemoveTemporary(int parentFd, int folderFd, const std::string& name)
{
    for (const std::string& entry : EntryNames(folderFd))
        ::unlinkat(folderFd, entry.c_str(), 0);
    ::unlinkat(parentFd, name.c_str(), AT_REMOVEDIR);
}

} // namespace

int MakeRootFolder(const fs::path& folder, FileDescriptor& opened)
{
    fs::path made;
    for (const fs::path& part : folder) {
        made /= part;
        if (::mkdir(made.c_str(), 0700) == 0) {
            if (const int error = SyncFolder(made.parent_path()))
                return error;
        } else if (errno != EEXIST) {
            return errno;
        }
    }
    opened = FileDescriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return opened.Get() < 0 ? errno : 0;
}

int OpenSubfolder(int parentFd, const std::string& name, FileDescriptor& opened)
{
    opened = FileDescriptor(::openat(parentFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (opened.Get() >= 0)
        return 0;
    const int error = errno;
    struct stat status { };
    if (::fstatat(parentFd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(status.st_mode))
        return ELOOP;
    return error;
}

int MakeSubfolder(int parentFd, const std::string& name, FileDescriptor& opened)
{
    if (::mkdirat(parentFd, name.c_str(), 0700) == 0) {
        if (const int error = SyncFd(parentFd))
            return error;
    } else if (errno != EEXIST) {
        return errno;
    }
    return OpenSubfolder(parentFd, name, opened);
}

int WriteNewFile(int folderFd, const std::string& name, std::span<const std::uint8_t> bytes)
{
    const int fd = ::openat(folderFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno;
    FileDescriptor file(fd);
    if (const int error = WriteAll(fd, std::as_bytes(bytes)))
        return error;
    if (::fsync(fd) != 0)
        return errno;
    return 0;
}

int RenameNoReplace(int folderFd, const std::string& from, const std::string& to)
{
    if (::renameat2(folderFd, from.c_str(), folderFd, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without RENAME_NOREPLACE: rename(2) still refuses to replace a folder that holds
    // files, and every snapshot holds at least the effects file.
    if (::renameat(folderFd, from.c_str(), folderFd, to.c_str()) == 0)
        return 0;
    return errno == ENOTEMPTY || errno == ENOTDIR ? EEXIST : errno;
}

int LockExclusive(int fd)
{
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR)
            return errno;
    }
    return 0;
}

void RemoveAbandonedTemporaries(int folderFd)
{
    for (const std::string& name : EntryNames(folderFd)) {
        if (!name.starts_with(kTemporaryPrefix))
            continue;
        FileDescriptor temporary(-1);
        if (OpenSubfolder(folderFd, name, temporary) != 0)
            continue;
        // A living process that writes into it holds its lock; one killed half-way does not.
        if (::flock(temporary.Get(), LOCK_EX | LOCK_NB) == 0)
            RemoveTemporary(folderFd, temporary.Get(), name);
    }
}

TemporaryFolder::TemporaryFolder(int parentFd) : parentFd_(parentFd)
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string name = std::string(kTemporaryPrefix) + RandomSuffix();
        if (::mkdirat(parentFd, name.c_str(), 0700) != 0) {
            if (errno == EEXIST)
                continue;
            error_ = errno;
            return;
        }
        name_ = std::move(name);
        error_ = OpenSubfolder(parentFd, name_, fd_);
        if (error_ == 0)
            error_ = LockExclusive(fd_.Get());
        return;
    }
    error_ = EEXIST;
}

TemporaryFolder::~TemporaryFolder()
{
    if (kept_ || name_.empty())
        return;
    if (fd_.Get() >= 0)
        RemoveTemporary(parentFd_, fd_.Get(), name_);
    else
        ::unlinkat(parentFd_, name_.c_str(), AT_REMOVEDIR);
}

} // namespace sheetlark
