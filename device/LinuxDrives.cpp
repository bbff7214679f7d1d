// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/LinuxDrives.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <string_view>
#include <system_error>
#include <utility>

#include "device/BlkidLabel.h"
#include "device/FileDescriptor.h"
#include "device/MountTable.h"

namespace sheetlark {

namespace fs = std::filesystem;

namespace {

// Whole small files of /proc and /sys (which report a size of 0), read with plain system calls.
std::optional<std::string> ReadSmallFile(const fs::path& path)
{
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.Get() < 0)
        return std::nullopt;
    std::string text;
    std::array<char, 16384> buffer {};
    for (;;) {
        const ssize_t got = ::read(file.Get(), buffer.data(), buffer.size());
        if (got == 0)
            return text;
        if (got < 0 && errno != EINTR)
            return std::nullopt;
        if (got > 0)
            text.append(buffer.data(), static_cast<std::size_t>(got));
    }
}

std::string ReadAttribute(const fs::path& path)
{
    std::string text = ReadSmallFile(path).value_or(std::string());
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

bool IsFuse(std::string_view type)
{
    return type == "fuse" || type == "fuseblk" || type.starts_with("fuse.");
}

// A FUSE mount's source is whatever its daemon chose. It is taken for a device node only where no
// user can mount anything: /dev itself and udev's link folders (not /dev/shm, for one), so that
// looking at it can never reach a hung mount.
bool IsDeviceNodePath(const std::string& source)
{
    const fs::path path(source);
    if (path.lexically_normal() != path)
        return false;
    const fs::path folder = path.parent_path();
    return folder == "/dev" || folder == "/dev/mapper" || folder.parent_path() == "/dev/disk";
}

// A path below root for an absolute path of the system (a mount source, a link target).
fs::path BelowRoot(const fs::path& root, const fs::path& absolute)
{
    return root / absolute.relative_path();
}

bool IsBelow(std::string_view path, std::string_view folder)
{
    return path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/';
}

// Whether a mount point holds a path; both absolute and lexically normal.
bool MountHolds(const std::string& mountPoint, const std::string& path)
{
    return mountPoint == "/" || path == mountPoint || IsBelow(path, mountPoint);
}

std::string NormalPath(const std::string& path)
{
    std::string normal = fs::path(path).lexically_normal().native();
    while (normal.size() > 1 && normal.back() == '/')
        normal.pop_back();
    return normal;
}

bool AnswersSizeQuery(const std::string& mountPoint)
{
    struct statvfs info { };
    return ::statvfs(mountPoint.c_str(), &info) == 0;
}

} // namespace

VolumeProbes SystemVolumeProbes()
{
    return VolumeProbes {AnswersSizeQuery, ReadBlkidLabel, ReadBlkidSerial};
}

LinuxDrives::LinuxDrives(fs::path root, VolumeProbes probes) : root_(std::move(root)), probes_(std::move(probes)) { }

void LinuxDrives::ReadMountTable()
{
    tableRead_ = true;
    mounts_.clear();
    deviceFacts_.clear();
    diskRemovable_.clear();
    labelLinks_.reset();
    serialLinks_.reset();
    const std::optional<std::string> text = ReadSmallFile(root_ / "proc/self/mountinfo");
    if (!text)
        return;
    const std::vector<MountLine> lines = ParseMountTable(*text);
    const std::vector<bool> hidden = HiddenMounts(lines);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (hidden[i])
            continue;
        const MountLine& line = lines[i];
        Mount mount {line.mountPoint, std::nullopt};
        if (line.device.major != 0)
            mount.device = line.device;
        else if (IsFuse(line.type) && IsDeviceNodePath(line.source))
            mount.device = DeviceOfNode(BelowRoot(root_, line.source));
        mounts_.push_back(std::move(mount));
    }
}

// A FUSE driver that serves a block device, and udev's label links, name a device node. stat on the
// node itself never reaches a mounted file system. Where the node is missing (a fixture tree, a
// system without devtmpfs) the node's kernel name is looked up in sysfs instead.
std::optional<DeviceNumber> LinuxDrives::DeviceOfNode(const fs::path& node) const
{
    struct stat info { };
    if (::stat(node.c_str(), &info) == 0) {
        if (S_ISBLK(info.st_mode))
            return DeviceNumber {::major(info.st_rdev), ::minor(info.st_rdev)};
        if (!S_ISREG(info.st_mode))
            return std::nullopt;
    }
    fs::path path = node;
    std::error_code error;
    for (int hops = 0; hops < 8 && fs::is_symlink(path, error); ++hops) {
        const fs::path target = fs::read_symlink(path, error);
        if (error)
            return std::nullopt;
        path = target.is_absolute() ? BelowRoot(root_, target) : (path.parent_path() / target).lexically_normal();
    }
    if (path.filename().empty())
        return std::nullopt;
    return ParseDeviceNumber(ReadAttribute(root_ / "sys/class/block" / path.filename() / "dev"));
}

std::vector<std::string> LinuxDrives::MountedDrives()
{
    ReadMountTable();
    std::vector<std::string> drives;
    for (const Mount& mount : mounts_) {
        if (mount.device && mount.mountPoint != "/")
            drives.push_back(mount.mountPoint);
    }
    return drives;
}

std::string LinuxDrives::DriveOfPath(const std::string& absolutePath)
{
    ReadMountTable();
    if (!absolutePath.starts_with('/'))
        return {};
    const std::string path = NormalPath(absolutePath);
    const Mount* holder = nullptr;
    for (const Mount& mount : mounts_) {
        if (MountHolds(mount.mountPoint, path) && (!holder || mount.mountPoint.size() > holder->mountPoint.size()))
            holder = &mount;
    }
    return holder ? holder->mountPoint : std::string();
}

const LinuxDrives::Mount* LinuxDrives::DriveMount(const std::string& drive)
{
    if (!tableRead_)
        ReadMountTable();
    for (const Mount& mount : mounts_) {
        if (mount.device && mount.mountPoint == drive)
            return &mount;
    }
    return nullptr;
}

bool LinuxDrives::IsDrive(const std::string& drive)
{
    return DriveMount(drive) != nullptr;
}

bool LinuxDrives::DriveAnswers(const std::string& drive)
{
    return IsDrive(drive) && probes_.answers && probes_.answers(drive);
}

bool LinuxDrives::DriveRemovable(const std::string& drive)
{
    const Mount* mount = DriveMount(drive);
    if (!mount)
        return false;
    DeviceFacts& facts = FactsOf(*mount->device);
    if (!facts.removable)
        facts.removable = DiskRemovable(facts);
    return *facts.removable;
}

// /sys/dev/block/MAJ:MIN links to the device's folder below /sys/devices; a partition's folder holds
// a "partition" file and sits in its disk's folder, which carries the attributes.
LinuxDrives::DeviceFacts& LinuxDrives::FactsOf(DeviceNumber device)
{
    const auto known = deviceFacts_.find(device);
    if (known != deviceFacts_.end())
        return known->second;
    DeviceFacts facts;
    const fs::path link = root_ / "sys/dev/block" / DeviceNumberText(device);
    std::error_code error;
    const fs::path target = fs::read_symlink(link, error);
    if (!error && target.is_relative()) {
        const fs::path folder = (link.parent_path() / target).lexically_normal();
        facts.kernelName = folder.filename().native();
        facts.sysDisk = fs::exists(folder / "partition", error) ? folder.parent_path() : folder;
    }
    return deviceFacts_.emplace(device, std::move(facts)).first->second;
}

// The partitions of one disk share its answer, which walks up the disk's sysfs ancestors.
bool LinuxDrives::DiskRemovable(const DeviceFacts& facts)
{
    const auto known = diskRemovable_.find(facts.sysDisk);
    if (known != diskRemovable_.end())
        return known->second;
    return diskRemovable_.emplace(facts.sysDisk, Removable(facts)).first->second;
}

// Removable as a card: a loop device (a card image the user attached), the kernel's removable flag
// (USB card readers set it even with an empty slot), an SD card in an MMC slot (internal readers
// leave the flag 0; soldered eMMC reports type MMC), or a disk that sits on USB or FireWire.
bool LinuxDrives::Removable(const DeviceFacts& facts) const
{
    if (facts.sysDisk.empty())
        return false;
    if (facts.sysDisk.filename().native().starts_with("loop"))
        return true;
    if (ReadAttribute(facts.sysDisk / "removable") == "1")
        return true;
    if (ReadAttribute(facts.sysDisk / "device/type") == "SD")
        return true;
    const fs::path devices = root_ / "sys/devices";
    std::error_code error;
    for (fs::path folder = facts.sysDisk.parent_path(); IsBelow(folder.native(), devices.native());
         folder = folder.parent_path()) {
        const fs::path subsystem = fs::read_symlink(folder / "subsystem", error);
        if (!error && (subsystem.filename() == "usb" || subsystem.filename() == "firewire"))
            return true;
    }
    return false;
}

// udev's link folders below /dev/disk: by-label, by-uuid.
const LinuxDrives::NameLinks& LinuxDrives::LinksIn(const char* folder, std::optional<NameLinks>& links)
{
    if (links)
        return *links;
    links.emplace();
    // stepped with an error code: a folder that fails while it is read ends the list, it never throws
    std::error_code error;
    for (fs::directory_iterator entry(root_ / "dev/disk" / folder, error); !error && entry != fs::directory_iterator();
         entry.increment(error)) {
        if (const auto device = DeviceOfNode(entry->path()))
            links->emplace(*device, DecodeLabelText(entry->path().filename().native()));
    }
    return *links;
}

// udev probes every volume it sees. An entry that names the file system but carries no such value
// means the volume has none (the desktop shows a volume without a label with an empty name);
// libblkid would only agree.
std::optional<std::string> LinuxDrives::UdevValue(DeviceNumber device, std::string_view key) const
{
    const std::optional<std::string> data = ReadSmallFile(root_ / "run/udev/data" / ('b' + DeviceNumberText(device)));
    if (!data)
        return std::nullopt;
    constexpr std::string_view kTypeKey = "E:ID_FS_TYPE=";
    bool typeKnown = false;
    std::size_t start = 0;
    while (start < data->size()) {
        const std::size_t end = std::min(data->find('\n', start), data->size());
        const std::string_view line(data->data() + start, end - start);
        if (line.starts_with("E:") && line.substr(2).starts_with(key) && line.size() > key.size() + 2
            && line[key.size() + 2] == '=')
            return DecodeLabelText(line.substr(key.size() + 3));
        typeKnown = typeKnown || (line.starts_with(kTypeKey) && line.size() > kTypeKey.size());
        start = end + 1;
    }
    return typeKnown ? std::optional<std::string>(std::string()) : std::nullopt;
}

std::optional<std::string> LinuxDrives::VolumeLabelOf(const std::string& drive)
{
    const Mount* mount = DriveMount(drive);
    if (!mount)
        return std::nullopt;
    const DeviceNumber device = *mount->device;
    const auto& links = LinksIn("by-label", labelLinks_);
    if (const auto link = links.find(device); link != links.end())
        return link->second;
    if (auto label = UdevValue(device, "ID_FS_LABEL_ENC"))
        return label;
    const DeviceFacts& facts = FactsOf(device);
    if (facts.kernelName.empty() || !probes_.readLabel)
        return std::nullopt;
    return probes_.readLabel((root_ / "dev" / facts.kernelName).native());
}

std::optional<std::string> LinuxDrives::VolumeSerialOf(const std::string& drive)
{
    const Mount* mount = DriveMount(drive);
    if (!mount)
        return std::nullopt;
    const DeviceNumber device = *mount->device;
    const auto& links = LinksIn("by-uuid", serialLinks_);
    if (const auto link = links.find(device); link != links.end())
        return link->second;
    if (auto serial = UdevValue(device, "ID_FS_UUID_ENC"))
        return serial->empty() ? std::nullopt : serial;
    const DeviceFacts& facts = FactsOf(device);
    if (facts.kernelName.empty() || !probes_.readSerial)
        return std::nullopt;
    return probes_.readSerial((root_ / "dev" / facts.kernelName).native());
}

} // namespace sheetlark
