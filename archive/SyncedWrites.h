// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "device/FileWrites.h"

namespace sheetlark {

// The small POSIX steps of writing a snapshot. Each returns 0 or the errno of the step that failed.

// Creates folder and any missing parents (mode 0700), syncing the parent of each folder it made.
int MakeFolders(const std::filesystem::path& folder);

// Creates name inside the open folder folderFd (it must not exist yet), writes all of bytes, syncs it.
int WriteNewFile(int folderFd, const std::string& name, std::span<const std::uint8_t> bytes);

// Renames from to to unless to exists; EEXIST (or ENOTEMPTY) when it does.
int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

// A hidden folder made with mkdtemp inside a parent, removed with its contents unless Keep is called.
class TemporaryFolder {
public:
    explicit TemporaryFolder(const std::filesystem::path& parent);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    int Error() const { return error_; } // 0 when the folder was made
    const std::filesystem::path& Path() const { return path_; }
    void Keep() { kept_ = true; }

private:
    std::filesystem::path path_;
    int error_ = 0;
    bool kept_ = false;
};

} // namespace sheetlark
