// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "device/RegularFile.h"

namespace sheetlark {

// errno-style codes for files that cannot be taken whole, beside the errno values themselves
inline constexpr int kNotARegularFile = kNotRegularFile;
inline constexpr int kFileTooLarge = -2;
inline constexpr int kFileKeptChanging = -3;

// An effects file holds 33418 bytes and a song file 468; anything far larger is not the recorder's and
// is refused instead of being read into memory.
inline constexpr std::size_t kWholeFileLimit = std::size_t {16} * 1024 * 1024;

struct WholeFile {
    int error = 0; // 0 when bytes hold the whole file; else errno or one of the codes above
    std::vector<std::uint8_t> bytes;
};

// Reads a regular file to its end. The open never blocks, so a FIFO or a device named like the
// recorder's file is refused at once; a read error (a card pulled out, a bad sector) is reported and
// never taken for the end of the file.
WholeFile ReadWholeRegularFile(const std::string& path);

// As ReadWholeRegularFile, but only a copy of one state of the file counts: its size, modification
// and change times and identity must be the same before and after the read, and the name must still
// lead to it, else the read is tried again a few times. A file that keeps changing (a recorder or a
// program writing it in place) gives kFileKeptChanging instead of a torn copy.
WholeFile ReadSteadyRegularFile(const std::string& path);

// Reads the regular file name inside the open folder folderFd, never following a link.
WholeFile ReadWholeFileAt(int folderFd, const std::string& name);

// A reason for messages: strerror's text, or "not a regular file", "larger than 16 MiB", ... Safe to
// call from several threads at once.
std::string ErrorText(int error);

} // namespace sheetlark
