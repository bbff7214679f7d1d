#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace sheetlark {

// errno-style code for a path that opened but is no regular file (a FIFO, a device, a socket)
inline constexpr int kNotRegularFile = -1;

struct FileReadResult {
    bool opened = false;
    std::size_t bytesRead = 0;
    std::uint64_t fileSize = 0; // the opened file's size, which may exceed what was read
    int error = 0; // errno of the failed open, or kNotRegularFile
};

// Reads the first into.size() bytes of a regular file into `into`; bytes the file does not cover are
// left as they were. The open never blocks, so a FIFO or a device named like the recorder's file is
// refused at once instead of stalling the caller.
FileReadResult ReadRegularFile(const std::string& path, std::span<std::uint8_t> into);

// A reason for a failed open, for messages: "No such file or directory", "not a regular file", ...
std::string FileErrorText(int error);

} // namespace sheetlark
