// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <span>

#include "device/FileDescriptor.h"
#include "device/FilePath.h"
#include "device/FileWrites.h"

namespace sheetlark {

namespace {

constexpr int kNameAttempts = 100;
// The longest name most file systems take; the temporary's name is cut to fit.
constexpr std::size_t kNameMax = 255;
constexpr std::size_t kTemporaryExtra = std::string_view(". .123456.tmp").size() - 1;

AtomicWriteResult Failure(int error)
{
    return {false, std::strerror(error), error};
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

} // namespace

AtomicWriteResult WriteFileAtomically(const std::string& path, std::string_view bytes)
{
    std::string temporary;
    const int fd = CreateTemporary(path, temporary);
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
    if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        return Failure(error);
    }
    // The rename is only durable once the folder's entry is on the disk too; the file is in place by
    // now whatever the sync says.
    SyncFolder(std::string(FolderOf(path)));
    return {true, {}, 0};
}

} // namespace sheetlark
