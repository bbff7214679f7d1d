// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace sheetlark {

struct AtomicWriteResult {
    bool written = false;
    std::string reason; // why not, in the system's words: "No space left on device"
};

// Writes bytes to path so that path appears whole or not at all: into a new temporary file in the
// same folder, synced, then renamed over path, and the folder synced. On any failure the temporary
// file is removed and an existing file at path is left as it was. A short write (a full disk) is a
// failure, never a shorter file. A replaced file keeps its mode (and its owner when run as root) where
// the file system keeps them, but is a new file: other hard links to it keep the old bytes, as with
// editors that save safely. A symbolic link at path stays as it is: the file it names (through any
// chain of links, or a new file where it names none) is the one written, its temporary beside it.
AtomicWriteResult WriteFileAtomically(const std::string& path, std::string_view bytes);

} // namespace sheetlark
