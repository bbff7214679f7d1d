// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/FileWrites.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "device/FileDescriptor.h"

namespace sheetlark {

int WriteAll(int fd, std::span<const std::byte> bytes)
{
    while (!bytes.empty()) {
        const ssize_t wrote = ::write(fd, bytes.data(), bytes.size());
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote < 0)
            return errno;
        if (wrote == 0)
            return ENOSPC;
        bytes = bytes.subspan(static_cast<std::size_t>(wrote));
    }
    return 0;
}

int SyncFolder(const std::string& folder)
{
    const FileDescriptor fd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() < 0)
        return errno;
    if (::fsync(fd.Get()) == 0)
        return 0;
    // Some file systems (network shares, FUSE ones) cannot sync a folder's entries and say so with
    // EINVAL; the files themselves were synced, which is all such a file system can offer.
    return errno == EINVAL || errno == ENOTSUP ? 0 : errno;
}

} // namespace sheetlark
