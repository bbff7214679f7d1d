// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "device/LinuxDrives.h"
#include "tests/support/Fixtures.h"

namespace sheetlark::testing {

// Where a block device sits in the system, as its sysfs path shows it.
enum class Attachment { UsbReader, FirewireReader, SdCardSlot, Emmc, InternalDisk, Loop, DeviceMapper, Zram };

struct MountSpec {
    std::string mountPoint; // as the system sees it; escaped in the table like the kernel does
    DeviceNumber device; // major 0 for device-less mounts
    std::string type = "vfat";
    std::string source = "/dev/sdb1";
    std::optional<unsigned> parent = {}; // the mount it hangs from; the root mount when not given
};

// A Linux system's view of its block devices and mounts, built below a temporary folder:
// proc/self/mountinfo, sys/devices with sys/dev/block and sys/class/block links, dev/disk/by-label
// links and run/udev/data entries.
class DriveTree {
public:
    DriveTree();

    const std::filesystem::path& Root() const { return dir_.Path(); }

    // A whole disk; removableFlag is what its sysfs removable attribute reads.
    void AddDisk(const std::string& name, DeviceNumber number, Attachment attachment, bool removableFlag = false);
    void AddPartition(const std::string& disk, const std::string& name, DeviceNumber number);

    // A /dev/disk/by-label link, its name written as udev writes it (\xNN escapes).
    void AddLabelLink(const std::string& encodedLabel, const std::string& deviceName);
    // A /dev/disk/by-uuid link.
    void AddSerialLink(const std::string& serial, const std::string& deviceName);
    // An ID_FS_LABEL_ENC entry in the udev database.
    void AddUdevLabel(DeviceNumber number, const std::string& encodedLabel);
    // A udev database entry of exactly these lines.
    void AddUdevEntry(DeviceNumber number, const std::string& lines);

    // Appends a line to mountinfo and returns the mount's id.
    unsigned Mount(const MountSpec& spec);
    void Unmount(const std::string& mountPoint);

    // A desktop without a card: the root file system and /boot/efi on an internal NVMe disk, the
    // usual pseudo file systems, an NFS share at /net/server/share and an sshfs mount at /home/u/remote.
    void AddDesktop();

    static constexpr unsigned kRootMountId = 1;

private:
    void WriteMountInfo() const;

    TempDir dir_;
    std::map<std::string, std::filesystem::path> deviceFolders_; // kernel name -> folder below sys/devices
    std::vector<std::pair<unsigned, std::string>> mountLines_;
    unsigned nextMountId_ = 20;
};

// Stands in for statvfs and libblkid, and records what was asked of them.
struct FakeVolumes {
    std::set<std::string> silent; // mount points that do not answer
    std::map<std::string, std::string> blkidLabels; // kernel name -> label found on the node
    std::map<std::string, std::string> blkidSerials; // kernel name -> serial found on the node
    std::vector<std::string> answersAsked; // mount points, in order
    std::vector<std::string> nodesRead; // device nodes, in order

    VolumeProbes Probes();
};

} // namespace sheetlark::testing
