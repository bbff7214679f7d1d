// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sheetlark::e2e {

// The exit status that tells CTest a test was skipped.
inline constexpr int kSkipped = 77;

// Thrown where the machine lacks what the test needs (root, loop devices, FUSE, a tool); main turns
// it into exit status 77 with the reason.
struct Unavailable {
    std::string reason;
};

// Runs a program found on PATH (or in /usr/sbin and /sbin) and waits for it. The exit status, or -1
// when it could not start; output holds its standard output when asked for.
int Run(const std::vector<std::string>& argv, std::string* output = nullptr);

bool HasTool(const std::string& name);

// Throws Unavailable unless this process is root and loop devices, mkfs.vfat and mtools are there.
void RequireCardTools();

// Runs the body of an end-to-end program: a missing facility (Unavailable) ends it as skipped with its
// reason, any other exception as failed.
int RunEndToEnd(const std::function<int()>& body);

// A FAT image labelled label, made with mkfs.vfat and filled with mtools, holding the sample card's
// ROLAND/BR0/Effects3.br1 and SONGINF2.BR0.
void MakeCardImage(const std::filesystem::path& image, const std::string& label, const std::filesystem::path& work);

// A loop device attached to an image; detaches only that device.
class LoopDevice {
public:
    explicit LoopDevice(const std::filesystem::path& image);
    ~LoopDevice();
    LoopDevice(const LoopDevice&) = delete;
    LoopDevice& operator=(const LoopDevice&) = delete;
    const std::string& Node() const { return node_; }

private:
    std::string node_;
};

// A FAT volume mounted read-only: by the kernel's vfat driver when it has one, else by fusefat.
// Unmounts only what it mounted.
class MountedCard {
public:
    MountedCard(const std::string& source, const std::filesystem::path& mountPoint);
    ~MountedCard();
    MountedCard(const MountedCard&) = delete;
    MountedCard& operator=(const MountedCard&) = delete;
    bool ByFuse() const { return byFuse_; }

private:
    std::filesystem::path mountPoint_;
    bool byFuse_ = false;
};

// A fusefat mount of an image file (a FUSE mount without a block device) whose daemon this object
// runs in the foreground, so that it can stop it with SIGSTOP. Resumes and unmounts it at the end.
class StoppableFuseMount {
public:
    StoppableFuseMount(const std::filesystem::path& image, const std::filesystem::path& mountPoint);
    ~StoppableFuseMount();
    StoppableFuseMount(const StoppableFuseMount&) = delete;
    StoppableFuseMount& operator=(const StoppableFuseMount&) = delete;
    void Stop();
    void Resume();

private:
    std::filesystem::path mountPoint_;
    pid_t daemon_ = -1;
    bool stopped_ = false;
};

// Small tmpfs mounts below a folder, so that the mount table holds dozens of device-less mounts.
class TmpfsMounts {
public:
    TmpfsMounts(const std::filesystem::path& folder, int count);
    ~TmpfsMounts();
    TmpfsMounts(const TmpfsMounts&) = delete;
    TmpfsMounts& operator=(const TmpfsMounts&) = delete;
    std::size_t Count() const { return mounted_.size(); }

private:
    std::vector<std::filesystem::path> mounted_;
};

// Whether /proc/self/mountinfo lists a mount on this exact mount point.
bool IsMountPoint(const std::filesystem::path& mountPoint);

} // namespace sheetlark::e2e
