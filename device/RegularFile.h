// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "device/FileDescriptor.h"

namespace sheetlark {

// errno-style codes beside the errno values themselves: a path that opened but is no regular file (a
// FIFO, a device, a socket), and a file too large to be taken whole
inline constexpr int kNotRegularFile = -1;
inline constexpr int kFileTooLarge = -2;
inline constexpr int kFileKeptChanging = -3;

// An effects file holds 33418 bytes and a song file 468; anything far larger is not the recorder's and
// is refused instead of being read into memory.
inline constexpr std::size_t kWholeFileLimit = std::size_t {16} * 1024 * 1024;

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

struct WholeFile {
    int error = 0; // 0 when bytes hold the whole file; else errno or one of the codes above
    std::vector<std::uint8_t> bytes;
};

// Reads a regular file to its end, opened as OpenRegularFile does; a read error is reported and never
// taken for the end of the file, and a file larger than kWholeFileLimit is refused.
WholeFile ReadWholeRegularFile(const std::string& path);

// As ReadWholeRegularFile, but only a copy of one state of the file counts: its size, modification
// and change times and identity must be the same before and after the read, and the name must still
// lead to it, else the read is tried again a few times. A file that keeps changing (a recorder or a
// program writing it in place) gives kFileKeptChanging instead of a torn copy.
WholeFile ReadSteadyRegularFile(const std::string& path);

// Reads the regular file name inside the open folder folderFd, never following a link.
WholeFile ReadWholeFileAt(int folderFd, const std::string& name);

// A reason for a failed open or read, for messages: "No such file or directory", "not a regular
// file", "larger than 16 MiB, not a recorder's file"... Safe to call from several threads at once.
std::string FileErrorText(int error);

} // namespace sheetlark
