// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/DriveFixtures.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace sheetlark::testing {

namespace fs = std::filesystem;

namespace {

void WriteText(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

void Link(const fs::path& link, const fs::path& target)
{
    fs::create_directories(link.parent_path());
    fs::create_symlink(target, link);
}

std::string NumberText(DeviceNumber number)
{
    return std::to_string(number.major) + ':' + std::to_string(number.minor);
}

struct Ancestor {
    const char* folder; // below sys/devices
    const char* subsystem; // what its subsystem link names, or nullptr
};

// The folders from sys/devices down to the disk's parent device, and the device the disk's
// "device" link names (relative to the disk folder's parent chain), for each attachment.
struct Layout {
    std::vector<Ancestor> ancestors;
    std::string diskParent; // below sys/devices; the disk folder is <diskParent>/block/<name>
    std::string cardType; // the parent device's "type" attribute, empty for none
};

Layout LayoutOf(Attachment attachment)
{
    switch (attachment) {
    case Attachment::UsbReader:
        return {{{"pci0000:00/0000:00:14.0", "pci"}, {"pci0000:00/0000:00:14.0/usb1", "usb"},
                    {"pci0000:00/0000:00:14.0/usb1/1-2", "usb"}, {"pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0", "usb"},
                    {"pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0/host6", "scsi"},
                    {"pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0/host6/target6:0:0/6:0:0:0", "scsi"}},
            "pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0/host6/target6:0:0/6:0:0:0", "0"};
    case Attachment::FirewireReader:
        return {
            {{"pci0000:00/0000:00:1e.0/0000:05:00.0", "pci"}, {"pci0000:00/0000:00:1e.0/0000:05:00.0/fw1", "firewire"},
                {"pci0000:00/0000:00:1e.0/0000:05:00.0/fw1/fw1.0", "firewire"},
                {"pci0000:00/0000:00:1e.0/0000:05:00.0/fw1/fw1.0/host7/target7:0:0/7:0:0:0", "scsi"}},
            "pci0000:00/0000:00:1e.0/0000:05:00.0/fw1/fw1.0/host7/target7:0:0/7:0:0:0", "0"};
    case Attachment::SdCardSlot:
        return {{{"pci0000:00/0000:00:1c.0/0000:02:00.0", "pci"},
                    {"pci0000:00/0000:00:1c.0/0000:02:00.0/mmc_host/mmc0/mmc0:aaaa", "mmc"}},
            "pci0000:00/0000:00:1c.0/0000:02:00.0/mmc_host/mmc0/mmc0:aaaa", "SD"};
    case Attachment::Emmc:
        return {{{"platform/soc/7c4000.mmc/mmc_host/mmc1/mmc1:0001", "mmc"}},
            "platform/soc/7c4000.mmc/mmc_host/mmc1/mmc1:0001", "MMC"};
    case Attachment::InternalDisk:
        return {
            {{"pci0000:00/0000:00:17.0", "pci"}, {"pci0000:00/0000:00:17.0/ata1/host0/target0:0:0/0:0:0:0", "scsi"}},
            "pci0000:00/0000:00:17.0/ata1/host0/target0:0:0/0:0:0:0", "0"};
    case Attachment::Loop:
    case Attachment::DeviceMapper:
    case Attachment::Zram:
        return {{}, "virtual", ""};
    }
    return {};
}

} // namespace

DriveTree::DriveTree()
{
    WriteMountInfo();
}

void DriveTree::AddDisk(const std::string& name, DeviceNumber number, Attachment attachment, bool removableFlag)
{
    const Layout layout = LayoutOf(attachment);
    const fs::path devices = Root() / "sys/devices";
    for (const Ancestor& ancestor : layout.ancestors) {
        fs::create_directories(devices / ancestor.folder);
        if (ancestor.subsystem && !fs::is_symlink(devices / ancestor.folder / "subsystem"))
            Link(devices / ancestor.folder / "subsystem", fs::path("/sys/bus") / ancestor.subsystem);
    }
    const fs::path diskFolder = fs::path(layout.diskParent) / "block" / name;
    WriteText(devices / diskFolder / "dev", NumberText(number) + "\n");
    WriteText(devices / diskFolder / "removable", removableFlag ? "1\n" : "0\n");
    if (!layout.cardType.empty()) {
        WriteText(devices / layout.diskParent / "type", layout.cardType + "\n");
        Link(devices / diskFolder / "device", "../../../" + fs::path(layout.diskParent).filename().string());
    }
    deviceFolders_[name] = diskFolder;
    Link(Root() / "sys/dev/block" / NumberText(number), "../../devices" / diskFolder);
    Link(Root() / "sys/class/block" / name, "../../devices" / diskFolder);
}

void DriveTree::AddPartition(const std::string& disk, const std::string& name, DeviceNumber number)
{
    const fs::path folder = deviceFolders_.at(disk) / name;
    const fs::path devices = Root() / "sys/devices";
    WriteText(devices / folder / "dev", NumberText(number) + "\n");
    WriteText(devices / folder / "partition", "1\n");
    deviceFolders_[name] = folder;
    Link(Root() / "sys/dev/block" / NumberText(number), "../../devices" / folder);
    Link(Root() / "sys/class/block" / name, "../../devices" / folder);
}

void DriveTree::AddLabelLink(const std::string& encodedLabel, const std::string& deviceName)
{
    Link(Root() / "dev/disk/by-label" / encodedLabel, "../../" + deviceName);
}

void DriveTree::AddSerialLink(const std::string& serial, const std::string& deviceName)
{
    Link(Root() / "dev/disk/by-uuid" / serial, "../../" + deviceName);
}

void DriveTree::AddUdevLabel(DeviceNumber number, const std::string& encodedLabel)
{
    AddUdevEntry(number,
        "S:disk/by-uuid/1234-ABCD\nE:ID_FS_TYPE=vfat\nE:ID_FS_LABEL=" + encodedLabel
            + "\nE:ID_FS_LABEL_ENC=" + encodedLabel + "\nG:systemd\n");
}

void DriveTree::AddUdevEntry(DeviceNumber number, const std::string& lines)
{
    WriteText(Root() / "run/udev/data" / ("b" + NumberText(number)), lines);
}

unsigned DriveTree::Mount(const MountSpec& spec)
{
    const unsigned id = nextMountId_++;
    const std::string line = std::to_string(id) + ' ' + std::to_string(spec.parent.value_or(kRootMountId)) + ' '
        + NumberText(spec.device) + " / " + EscapeMountText(spec.mountPoint) + " rw,nosuid,nodev,relatime shared:"
        + std::to_string(id) + " - " + spec.type + ' ' + EscapeMountText(spec.source) + " rw\n";
    mountLines_.emplace_back(id, line);
    WriteMountInfo();
    return id;
}

void DriveTree::Unmount(const std::string& mountPoint)
{
    const std::string escaped = ' ' + EscapeMountText(mountPoint) + ' ';
    std::erase_if(mountLines_, [&](const auto& line) { return line.second.find(escaped) != std::string::npos; });
    WriteMountInfo();
}

void DriveTree::WriteMountInfo() const
{
    std::string text;
    for (const auto& line : mountLines_)
        text += line.second;
    WriteText(Root() / "proc/self/mountinfo", text);
}

void DriveTree::AddDesktop()
{
    AddDisk("nvme0n1", {259, 0}, Attachment::InternalDisk);
    AddPartition("nvme0n1", "nvme0n1p1", {259, 1});
    AddPartition("nvme0n1", "nvme0n1p2", {259, 2});
    AddLabelLink("SYSTEM", "nvme0n1p2");
    // The root mount comes first and carries the id the other lines hang from.
    nextMountId_ = kRootMountId;
    Mount({.mountPoint = "/", .device = {259, 2}, .type = "ext4", .source = "/dev/nvme0n1p2", .parent = 0});
    nextMountId_ = 20;
    Mount({.mountPoint = "/proc", .device = {0, 21}, .type = "proc", .source = "proc"});
    Mount({.mountPoint = "/sys", .device = {0, 22}, .type = "sysfs", .source = "sysfs"});
    Mount({.mountPoint = "/dev", .device = {0, 5}, .type = "devtmpfs", .source = "udev"});
    Mount({.mountPoint = "/run", .device = {0, 24}, .type = "tmpfs", .source = "tmpfs"});
    Mount({.mountPoint = "/boot/efi", .device = {259, 1}, .type = "vfat", .source = "/dev/nvme0n1p1"});
    Mount({.mountPoint = "/run/user/1000", .device = {0, 40}, .type = "tmpfs", .source = "tmpfs"});
    Mount({.mountPoint = "/run/user/1000/doc", .device = {0, 41}, .type = "fuse.portal", .source = "portal"});
    Mount({.mountPoint = "/net/server/share", .device = {0, 42}, .type = "nfs4", .source = "server:/share"});
    Mount({.mountPoint = "/home/u/remote", .device = {0, 43}, .type = "fuse.sshfs", .source = "u@host:/srv"});
}

VolumeProbes FakeVolumes::Probes()
{
    return VolumeProbes {[this](const std::string& mountPoint) {
                             answersAsked.push_back(mountPoint);
                             return !silent.contains(mountPoint);
                         },
        [this](const std::string& node) -> std::optional<std::string> {
            nodesRead.push_back(node);
            const auto found = blkidLabels.find(fs::path(node).filename().string());
            if (found == blkidLabels.end())
                return std::nullopt;
            return found->second;
        },
        [this](const std::string& node) -> std::optional<std::string> {
            nodesRead.push_back(node);
            const auto found = blkidSerials.find(fs::path(node).filename().string());
            if (found == blkidSerials.end())
                return std::nullopt;
            return found->second;
        }};
}

} // namespace sheetlark::testing
