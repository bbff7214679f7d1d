// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/SyncedWrites.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "device/FileDescriptor.h"
#include "device/FileWrites.h"

namespace sheetlark {

namespace fs = std::filesystem;

namespace {

// Hidden, so that listing never shows a snapshot that is still being written or was left by a killed
// process.
constexpr const char* kTemporaryPattern = ".taking-XXXXXX";

} // namespace

int MakeFolders(const fs::path& folder)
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
    struct stat status { };
    if (::stat(folder.c_str(), &status) != 0)
        return errno;
    return S_ISDIR(status.st_mode) ? 0 : ENOTDIR;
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

int RenameNoReplace(const fs::path& from, const fs::path& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without RENAME_NOREPLACE: rename(2) still refuses to replace a folder that holds
    // files, and every snapshot holds at least the effects file.
    if (::rename(from.c_str(), to.c_str()) == 0)
        return 0;
    return errno == ENOTEMPTY || errno == ENOTDIR ? EEXIST : errno;
}

TemporaryFolder::TemporaryFolder(const fs::path& parent)
{
    std::string pattern = (parent / kTemporaryPattern).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        error_ = errno;
        return;
    }
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder()
{
    if (kept_ || path_.empty())
        return;
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

} // namespace sheetlark
