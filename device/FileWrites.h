// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <span>
#include <string>

namespace sheetlark {

// Writes all of bytes to fd, going on after short writes and interruptions. Returns 0 or the errno of
// the failed write; a write that takes nothing (a full disk) is ENOSPC, never a shorter file.
int WriteAll(int fd, std::span<const std::byte> bytes);

// Flushes a folder's entries to the disk ("" is the working folder), so that a file created or renamed
// in it survives a crash. Returns 0 or errno; a file system that cannot sync a folder counts as done.
int SyncFolder(const std::string& folder);

} // namespace sheetlark
