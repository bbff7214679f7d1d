// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <random>
#include <span>
#include <vector>

#include "device/FileDescriptor.h"
#include "device/FilePath.h"
#include "device/FileWrites.h"

namespace sheetlark {

namespace {

constexpr int kNameAttempts = 100;
// The longest name most file systems take; the temporary's name is cut to fit.
constexpr std::size_t kNameMax = 255;
constexpr std::size_t kTemporaryExtra = std::string_view(". .123456.tmp").size() - 1;
// As many links in a row as the kernel follows before it answers ELOOP.
constexpr int kLinkHops = 40;

AtomicWriteResult Failure(int error)
{
    return {false, std::strerror(error)};
}

// The owner first: chown clears the set-user-ID and set-group-ID bits that chmod then restores. A
// file system that keeps no owners or modes (FAT through FUSE, NFS that squashes root) refuses one
// or both. The bytes matter more than either: the file then stays the writer's, or keeps the 0600
// it was created with, and never gets those two bits under an owner they were not meant for.
void TakeOverModeAndOwner(int fd, const struct stat& replaced)
{
    mode_t mode = replaced.st_mode & 07777;
    if (::geteuid() == 0 && ::fchown(fd, replaced.st_uid, replaced.st_gid) != 0)
        mode &= static_cast<mode_t>(~(S_ISUID | S_ISGID));
    (void)::fchmod(fd, mode);
}

// A new hidden file beside the target, named after it but never longer than a name may be. Replacing
// a file, it is created 0600 and then given the replaced file's mode (and owner, when run as root),
// so that a private file never becomes readable by others, not even for a moment; a new file gets
// the usual mode (0666 less the umask), not mkstemp's 0600, since it becomes the user's file.
int CreateTemporary(const std::string& path, std::string& temporary)
{
    const std::string_view base = LastComponent(path);
    const std::string_view folderWithSlash = std::string_view(path).substr(0, path.size() - base.size());
    struct stat replaced { };
    const bool replacing = ::stat(path.c_str(), &replaced) == 0 && S_ISREG(replaced.st_mode);
    std::random_device seed;
    std::mt19937 random(seed());
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        temporary.assign(folderWithSlash);
        temporary += '.';
        temporary += base.substr(0, kNameMax - kTemporaryExtra);
        temporary += '.';
        temporary += std::to_string(100000 + random() % 900000);
        temporary += ".tmp";
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, replacing ? 0600 : 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd >= 0 && replacing)
            TakeOverModeAndOwner(fd, replaced);
        return fd;
    }
    errno = EEXIST;
    return -1;
}

// The name of the file that path leads to through symbolic links in its last component, each link's
// text read relative to the folder it sits in. A name that does not exist (a dangling link's target)
// is where a new file goes. Returns 0 or errno.
int LinkedFile(const std::string& path, std::string& file)
{
    file = path;
    std::vector<char> text(PATH_MAX);
    for (int hop = 0; hop < kLinkHops; ++hop) {
        struct stat info { };
        if (::lstat(file.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return 0;
        const ssize_t length = ::readlink(file.c_str(), text.data(), text.size());
        if (length < 0)
            return errno;
        if (static_cast<std::size_t>(length) == text.size())
            return ENAMETOOLONG;
        const std::string_view target(text.data(), static_cast<std::size_t>(length));
        file = target.starts_with('/') ? std::string(target) : JoinPath(FolderOf(file), target);
    }
    return ELOOP;
}

} // namespace

AtomicWriteResult WriteFileAtomically(const std::string& path, std::string_view bytes)
{
    // Saving through a symbolic link replaces the file it names and keeps the link, as careful
    // editors do; renaming over the link itself would turn it into a file of its own.
    std::string target;
    if (const int error = LinkedFile(path, target); error != 0)
        return Failure(error);
    std::string temporary;
    const int fd = CreateTemporary(target, temporary);
    if (fd < 0)
        return Failure(errno);
    int error = 0;
    {
        const FileDescriptor file(fd);
        error = WriteAll(fd, std::as_bytes(std::span(bytes.data(), bytes.size())));
        if (error == 0 && ::fsync(fd) != 0)
            error = errno;
    }
    // close() after a successful fsync has nothing left to report on a local file system.
    if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        return Failure(error);
    }
    // The rename is only durable once the folder's entry is on the disk too; the file is in place by
    // now whatever the sync says.
    SyncFolder(std::string(FolderOf(target)));
    return {true, {}};
}

} // namespace sheetlark
