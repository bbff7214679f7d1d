// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "device/FileDescriptor.h"
#include "device/FileWrites.h"

namespace sheetlark {

// The small POSIX steps of writing a snapshot. Each returns 0 or the errno of the step that failed.
// Below the store's root every folder is made and opened relative to its parent's descriptor and never
// through a symbolic link, so that a link planted in the store cannot lead a snapshot elsewhere.

// Creates folder and any missing parents (mode 0700), syncing the parent of each folder it made, and
// opens it. The root is the user's choice and may be reached through links.
int MakeRootFolder(const std::filesystem::path& folder, FileDescriptor& opened);

// Opens the folder name inside parentFd, never through a link: ELOOP when name is a symbolic link,
// ENOTDIR when it is something else but a folder.
int OpenSubfolder(int parentFd, const std::string& name, FileDescriptor& opened);

// As OpenSubfolder, creating name first (mode 0700, the parent synced) when it is missing.
int MakeSubfolder(int parentFd, const std::string& name, FileDescriptor& opened);

// Creates name inside the open folder folderFd (it must not exist yet), writes all of bytes, syncs it.
int WriteNewFile(int folderFd, const std::string& name, std::span<const std::uint8_t> bytes);

// Renames from to to inside folderFd unless to exists; EEXIST when it does.
int RenameNoReplace(int folderFd, const std::string& from, const std::string& to);

// Takes flock's exclusive lock on an open file or folder, waiting for it; it lasts until the
// descriptor is closed, and a process that dies gives it up.
int LockExclusive(int fd);

// Removes the hidden temporary folders in folderFd that no living process holds (their lock is free):
// what a snapshot killed half-way left behind.
void RemoveAbandonedTemporaries(int folderFd);

// A hidden folder ".taking-XXXXXX" made inside an open parent and locked while it lives; removed with
// its contents unless Keep is called.
class TemporaryFolder {
public:
    explicit TemporaryFolder(int parentFd);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    int Error() const { return error_; } // 0 when the folder was made
    const std::string& Name() const { return name_; }
    int Fd() const { return fd_.Get(); }
    void Keep() { kept_ = true; }

private:
    int parentFd_;
    std::string name_;
    FileDescriptor fd_ {-1};
    int error_ = 0;
    bool kept_ = false;
};

} // namespace sheetlark
