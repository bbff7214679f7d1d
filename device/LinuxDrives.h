// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "device/DriveDiscovery.h"
#include "device/MountTable.h"

namespace sheetlark {

// The two questions about a volume that only the running system can answer; tests stand in for them.
struct VolumeProbes {
    // Whether the volume mounted there answers a size query.
    std::function<bool(const std::string& mountPoint)> answers;
    // The label read from a block device node, or nothing when the node cannot be read or has none.
    std::function<std::optional<std::string>(const std::string& deviceNode)> readLabel;
    // The file system's serial number read from a block device node, as readLabel reads the label.
    std::function<std::optional<std::string>(const std::string& deviceNode)> readSerial = {};
};

// statvfs on the mount point, and libblkid on the device node.
VolumeProbes SystemVolumeProbes();

// The drive services of a Linux system, read below a root folder (normally "/"):
// <root>/proc/self/mountinfo, <root>/sys, <root>/dev/disk/by-label and <root>/run/udev/data.
//
// A drive is the mount point of a visible mount backed by a block device. Device-less mounts
// (network, pseudo, FUSE without a device) are known from the mount table alone: nothing ever stats
// or opens them, so a hung server or a stopped FUSE daemon cannot stall the caller.
//
// MountedDrives and DriveOfPath read the mount table afresh; the other queries answer from the table
// that the last of those two read (reading one if none was read yet), and so do the device facts and
// labels gathered for it.
class LinuxDrives final : public DriveServices {
public:
    explicit LinuxDrives(std::filesystem::path root = "/", VolumeProbes probes = SystemVolumeProbes());

    std::vector<std::string> MountedDrives() override;
    std::string DriveOfPath(const std::string& absolutePath) override;
    bool IsDrive(const std::string& drive) override;
    bool DriveAnswers(const std::string& drive) override;
    bool DriveRemovable(const std::string& drive) override;
    std::optional<std::string> VolumeLabelOf(const std::string& drive) override;
    std::optional<std::string> VolumeSerialOf(const std::string& drive) override;

private:
    struct Mount {
        std::string mountPoint;
        std::optional<DeviceNumber> device; // none for device-less mounts
    };

    struct DeviceFacts {
        std::filesystem::path sysDisk; // the whole disk's folder in sysfs; empty when unknown
        std::string kernelName; // of the device itself (a partition's own name)
        std::optional<bool> removable;
    };

    void ReadMountTable();
    const Mount* DriveMount(const std::string& drive);
    DeviceFacts& FactsOf(DeviceNumber device);
    bool Removable(const DeviceFacts& facts) const;
    bool DiskRemovable(const DeviceFacts& facts);
    std::optional<DeviceNumber> DeviceOfNode(const std::filesystem::path& node) const;
    using NameLinks = std::map<DeviceNumber, std::string>;
    const NameLinks& LinksIn(const char* folder, std::optional<NameLinks>& links);
    std::optional<std::string> UdevValue(DeviceNumber device, std::string_view key) const;

    std::filesystem::path root_;
    VolumeProbes probes_;
    bool tableRead_ = false;
    std::vector<Mount> mounts_; // visible mounts in mount table order
    std::map<DeviceNumber, DeviceFacts> deviceFacts_;
    std::map<std::filesystem::path, bool> diskRemovable_; // by the whole disk's folder, which partitions share
    std::optional<NameLinks> labelLinks_;
    std::optional<NameLinks> serialLinks_;
};

} // namespace sheetlark
