#include "archive/WholeFile.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "device/FileDescriptor.h"

namespace sheetlark {

namespace {

// Both strerror_r flavours: the GNU one may return a static text instead of filling the buffer.
[[maybe_unused]] const char* PickText(const char* text, const char*)
{
    return text;
}
[[maybe_unused]] const char* PickText(int failed, const char* buffer)
{
    return failed == 0 ? buffer : nullptr;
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
        if (bytes.size() + static_cast<std::size_t>(got) > kWholeFileLimit)
            return kFileTooLarge;
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + got);
    }
}

} // namespace

WholeFile ReadWholeRegularFile(const std::string& path)
{
    WholeFile file;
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
    if (S_ISDIR(status.st_mode)) {
        file.error = EISDIR;
        return file;
    }
    if (!S_ISREG(status.st_mode)) {
        file.error = kNotARegularFile;
        return file;
    }
    if (static_cast<std::size_t>(status.st_size) > kWholeFileLimit) {
        file.error = kFileTooLarge;
        return file;
    }
    file.bytes.reserve(static_cast<std::size_t>(status.st_size));
    file.error = ReadToEnd(fd.Get(), file.bytes);
    if (file.error != 0)
        file.bytes.clear();
    return file;
}

std::string ErrorText(int error)
{
    if (error == kNotARegularFile)
        return "not a regular file";
    if (error == kFileTooLarge)
        return "larger than 16 MiB, not a recorder's file";
    std::array<char, 256> buffer {};
    const char* text = PickText(::strerror_r(error, buffer.data(), buffer.size()), buffer.data());
    return text ? std::string(text) : "error " + std::to_string(error);
}

} // namespace sheetlark
