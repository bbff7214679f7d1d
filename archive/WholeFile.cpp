// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/WholeFile.h"

#include <array>
#include <cerrno>
#include <unistd.h>

namespace sheetlark {

namespace {

// Reads in 64 KiB chunks until read returns 0, which gives 0. A read interrupted by a signal
// (EINTR) is tried again. Any other failure returns errno. The limit is checked before each
// append, so bytes never grow past kWholeFileLimit, even for a file that grows after it was
// opened.
int ReadToEnd(int fd, std::vector<std::uint8_t>& bytes)
{
    std::array<std::uint8_t, 65536> chunk {};
    for (;;) {
        const ssize_t got = ::read(fd, chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        if (got == 0)
            return 0;
        if (bytes.size() + static_cast<std::size_t>(got) > kWholeFileLimit)
            return kFileTooLarge;
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + got);
    }
}

} // namespace

WholeFile ReadWholeRegularFile(const std::string& path)
{
    WholeFile file;
    const OpenedRegularFile opened = OpenRegularFile(path);
    if (opened.error != 0) {
        file.error = opened.error;
        return file;
    }
    // Refused before the reserve, so an oversized file never gets a buffer of its size.
    if (opened.size > kWholeFileLimit) {
        file.error = kFileTooLarge;
        return file;
    }
    file.bytes.reserve(static_cast<std::size_t>(opened.size));
    file.error = ReadToEnd(opened.fd.Get(), file.bytes);
    // ReadToEnd may have appended some chunks before it failed; clearing them means a caller never
    // gets part of a file together with an error.
    if (file.error != 0)
        file.bytes.clear();
    return file;
}

std::string ErrorText(int error)
{
    if (error == kFileTooLarge)
        return "larger than 16 MiB, not a recorder's file";
    return FileErrorText(error);
}

} // namespace sheetlark
