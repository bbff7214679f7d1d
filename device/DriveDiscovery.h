// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace sheetlark {

// What the card scan needs of the system. LinuxDrives is the real implementation; tests use fakes.
// A drive is named by its mount point.
class DriveServices {
public:
    virtual ~DriveServices() = default;

    // Mounted volumes that may hold a card, in mount order. The root filesystem and device-less
    // filesystems (network, pseudo, FUSE without a device) are never listed.
    virtual std::vector<std::string> MountedDrives() = 0;

    // The mount point of the volume that holds an absolute path (longest mount-point prefix).
    virtual std::string DriveOfPath(const std::string& absolutePath) = 0;

    // The drive is a mounted volume.
    virtual bool IsDrive(const std::string& drive) = 0;

    // The drive answers a size query (statvfs); may be asked only of volumes backed by a device.
    virtual bool DriveAnswers(const std::string& drive) = 0;

    // The drive's device is removable: a card reader, a card slot, a loop-mounted card image.
    virtual bool DriveRemovable(const std::string& drive) = 0;

    // The volume label, or nothing when no label can be read.
    virtual std::optional<std::string> VolumeLabelOf(const std::string& drive) = 0;

    // The serial number of the drive's file system ("6C75-95FF" for FAT, as libblkid's UUID spells it),
    // which tells apart cards that share a label; nothing when it has none or it cannot be read.
    virtual std::optional<std::string> VolumeSerialOf(const std::string& /*drive*/) { return std::nullopt; }
};

// A services object that knows no drives: the scan finds nothing.
class NoDrives final : public DriveServices {
public:
    std::vector<std::string> MountedDrives() override { return {}; }
    std::string DriveOfPath(const std::string&) override { return {}; }
    bool IsDrive(const std::string&) override { return false; }
    bool DriveAnswers(const std::string&) override { return false; }
    bool DriveRemovable(const std::string&) override { return false; }
    std::optional<std::string> VolumeLabelOf(const std::string&) override { return std::nullopt; }
};

// The recorder model that a card's volume label names, kinds 1 to 5 in the order of the recorders'
// labels; only MicroBr is looked for.
enum class DeviceKind : unsigned { Unknown = 0, Br532 = 1, Br864 = 2, Br900 = 3, Br600 = 4, MicroBr = 5 };

DeviceKind DeviceKindOfLabel(const std::string& label);

// The card scan and the drive probe. Keeps the result of the last probe.
class DriveDiscovery {
public:
    explicit DriveDiscovery(DriveServices& services) : services_(services) { }

    // The mount point of the first ready removable drive labelled "MICRO_BR", or "" when none.
    std::string FindDeviceDrive();

    // Reads a drive's label and kind into VolumeLabel and Kind. False, and both unchanged, when
    // drive is not a drive or does not answer.
    bool ProbeDrive(const std::string& drive);

    const std::string& VolumeLabel() const { return volumeLabel_; }
    DeviceKind Kind() const { return kind_; }
    DriveServices& Services() { return services_; }

private:
    void ReadLabel(const std::string& drive);

    DriveServices& services_;
    std::string volumeLabel_;
    DeviceKind kind_ = DeviceKind::Unknown;
};

} // namespace sheetlark
