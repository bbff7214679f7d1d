#include "device/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "device/FileDescriptor.h"

namespace sheetlark {

namespace {

int NotRegularFileError(const struct stat& status)
{
    return S_ISDIR(status.st_mode) ? EISDIR : kNotRegularFile;
}

std::size_t ReadFully(int fd, std::span<std::uint8_t> into)
{
    std::size_t total = 0;
    while (total < into.size()) {
        const ssize_t got = ::read(fd, into.data() + total, into.size() - total);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break; // end of file, or a read error: what was read stands, the rest stays as it was
        total += static_cast<std::size_t>(got);
    }
    return total;
}

} // namespace

FileReadResult ReadRegularFile(const std::string& path, std::span<std::uint8_t> into)
{
    FileReadResult result;
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.Get() < 0) {
        result.error = errno;
        return result;
    }
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0) {
        result.error = errno;
        return result;
    }
    if (!S_ISREG(status.st_mode)) {
        result.error = NotRegularFileError(status);
        return result;
    }
    result.opened = true;
    result.fileSize = static_cast<std::uint64_t>(status.st_size);
    result.bytesRead = ReadFully(file.Get(), into);
    return result;
}

std::string FileErrorText(int error)
{
    if (error == kNotRegularFile)
        return "not a regular file";
    return std::strerror(error);
}

} // namespace sheetlark
