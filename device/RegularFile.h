// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "device/FileDescriptor.h"

namespace sheetlark {

// errno-style code for a path that opened but is no regular file (a FIFO, a device, a socket)
inline constexpr int kNotRegularFile = -1;

struct OpenedRegularFile {
    FileDescriptor fd {-1}; // owns nothing unless error is 0
    std::uint64_t size = 0;
    int error = 0; // errno of the failed open or fstat, EISDIR for a folder, or kNotRegularFile
};

// Opens a regular file for reading. The open never blocks, so a FIFO or a device named like the
// recorder's file is refused at once instead of stalling the caller.
OpenedRegularFile OpenRegularFile(const std::string& path);

struct FileReadResult {
    bool opened = false; // the file opened and every read up to into.size() or its end succeeded
    std::size_t bytesRead = 0;
    std::uint64_t fileSize = 0; // the opened file's size, which may exceed what was read
    int error = 0; // as OpenedRegularFile's error, or the errno of a failed read
};

// Reads the first into.size() bytes of a regular file into `into`; bytes the file does not cover are
// left as they were. A read error (a card pulled out, a bad sector) fails the read: it is never taken
// for the end of the file.
FileReadResult ReadRegularFile(const std::string& path, std::span<std::uint8_t> into);

// A reason for a failed open or read, for messages: "No such file or directory", "not a regular
// file", ... Safe to call from several threads at once.
std::string FileErrorText(int error);

} // namespace sheetlark
