// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/RegularFile.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace sheetlark {

namespace {

// Both strerror_r flavours: the GNU one may return a static text instead of filling the buffer.
[[maybe_unused]] const char* PickText(const char* text, const char*)
{
    // Chosen when strerror_r returns a text, as the GNU flavour does; that text is used whether or
    // not it lies in the buffer.
    return text;
}
// Chosen for the XSI flavour, which returns 0 on success; any other result gives nullptr, and
// FileErrorText then falls back to the number.
[[maybe_unused]] const char* PickText(int failed, const char* buffer)
{
    return failed == 0 ? buffer : nullptr;
}

// The number of bytes read, or -errno of a failed read.
ssize_t ReadFully(int fd, std::span<std::uint8_t> into)
{
    // Short reads are continued and EINTR retried until the span is full or the end of the file is
    // met, so the count falls below into.size() only at end of file; errno is negated so it cannot
    // pass for a count.
    std::size_t total = 0;
    while (total < into.size()) {
        const ssize_t got = ::read(fd, into.data() + total, into.size() - total);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -errno;
        if (got == 0)
            break;
        total += static_cast<std::size_t>(got);
    }
    return static_cast<ssize_t>(total);
}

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
        // The limit is checked before appending: a file of exactly kWholeFileLimit bytes is taken,
        // one byte more is refused, and the caller discards what was gathered.
        if (bytes.size() + static_cast<std::size_t>(got) > kWholeFileLimit)
            return kFileTooLarge;
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + got);
    }
}

} // namespace

OpenedRegularFile OpenRegularFile(const std::string& path)
{
    OpenedRegularFile file;
    // O_NOCTTY keeps a terminal device from becoming the process's controlling terminal during the
    // open.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.Get() < 0) {
        file.error = errno;
        return file;
    }
    struct stat status { };
    if (::fstat(fd.Get(), &status) != 0) {
        file.error = errno;
        return file;
    }
    if (!S_ISREG(status.st_mode)) {
        // A folder reports EISDIR so messages can name it; FIFOs, devices and sockets all give
        // kNotRegularFile.
        file.error = S_ISDIR(status.st_mode) ? EISDIR : kNotRegularFile;
        return file;
    }
    file.fd = std::move(fd);
    file.size = static_cast<std::uint64_t>(status.st_size);
    return file;
}

FileReadResult ReadRegularFile(const std::string& path, std::span<std::uint8_t> into)
{
    const OpenedRegularFile file = OpenRegularFile(path);
    if (file.error != 0)
        return {false, 0, 0, file.error};
    const ssize_t read = ReadFully(file.fd.Get(), into);
    if (read < 0)
        return {false, 0, 0, static_cast<int>(-read)};
    // fileSize is the size seen at open, so a caller can tell a longer file: a 500-byte file read
    // into 468 bytes gives bytesRead 468 and fileSize 500.
    return {true, static_cast<std::size_t>(read), file.size, 0};
}

namespace {

// A writer that rewrites the file in place takes a few milliseconds; this many reads, spaced out more
// each time, see it through or give up within about a second.
constexpr int kSteadyReadAttempts = 6;
constexpr auto kFirstPause = std::chrono::milliseconds(20);

WholeFile ReadOpened(int fd, std::uint64_t size)
{
    WholeFile file;
    // st_size lets a large file be refused before anything is read; ReadToEnd still enforces the
    // limit for a file that grows during the read.
    if (size > kWholeFileLimit) {
        file.error = kFileTooLarge;
        return file;
    }
    file.bytes.reserve(static_cast<std::size_t>(size));
    file.error = ReadToEnd(fd, file.bytes);
    // No partial contents are handed back with an error.
    if (file.error != 0)
        file.bytes.clear();
    return file;
}

bool SameState(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size
        && a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec
        && a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// One read of path; steady tells whether nothing changed the file or its name during it.
WholeFile ReadOnce(const std::string& path, bool& steady)
{
    steady = false;
    const OpenedRegularFile opened = OpenRegularFile(path);
    if (opened.error != 0)
        return {opened.error, {}};
    struct stat before { };
    if (::fstat(opened.fd.Get(), &before) != 0)
        return {errno, {}};
    WholeFile file = ReadOpened(opened.fd.Get(), static_cast<std::uint64_t>(before.st_size));
    if (file.error != 0)
        return file;
    struct stat after { };
    struct stat named { };
    if (::fstat(opened.fd.Get(), &after) != 0)
        return {errno, {}};
    // Steady needs the descriptor's state unchanged over the read, the name still leading to that
    // same state (a rename over it changes the inode), and the byte count equal to the size, which
    // catches a change that left the times alone.
    steady = SameState(before, after) && ::stat(path.c_str(), &named) == 0 && SameState(before, named)
        && file.bytes.size() == static_cast<std::size_t>(before.st_size);
    return file;
}

} // namespace

WholeFile ReadWholeRegularFile(const std::string& path)
{
    const OpenedRegularFile opened = OpenRegularFile(path);
    if (opened.error != 0)
        return {opened.error, {}};
    return ReadOpened(opened.fd.Get(), opened.size);
}

WholeFile ReadSteadyRegularFile(const std::string& path)
{
    auto pause = kFirstPause;
    for (int attempt = 1;; ++attempt) {
        bool steady = false;
        WholeFile file = ReadOnce(path, steady);
        // Open and read errors return at once; only an unsteady read is tried again.
        if (file.error != 0 || steady)
            return file;
        if (attempt == kSteadyReadAttempts)
            return {kFileKeptChanging, {}};
        // Pauses of 20, 40, 80, 160 and 320 ms fall between the six reads, 620 ms of sleep before
        // kFileKeptChanging.
        std::this_thread::sleep_for(pause);
        pause *= 2;
    }
}

WholeFile ReadWholeFileAt(int folderFd, const std::string& name)
{
    const FileDescriptor fd(
        ::openat(folderFd, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
    if (fd.Get() < 0)
        return {errno, {}};
    struct stat status { };
    if (::fstat(fd.Get(), &status) != 0)
        return {errno, {}};
    if (!S_ISREG(status.st_mode))
        return {kNotRegularFile, {}};
    return ReadOpened(fd.Get(), static_cast<std::uint64_t>(status.st_size));
}

std::string FileErrorText(int error)
{
    // These codes are negative and unknown to strerror_r, so they are answered first.
    if (error == kNotRegularFile)
        return "not a regular file";
    if (error == kFileTooLarge)
        return "larger than 16 MiB, not a recorder's file";
    if (error == kFileKeptChanging)
        return "it kept changing while it was read; try again once nothing writes to it";
    std::array<char, 256> buffer {};
    const char* text = PickText(::strerror_r(error, buffer.data(), buffer.size()), buffer.data());
    return text ? std::string(text) : "error " + std::to_string(error);
}

} // namespace sheetlark
