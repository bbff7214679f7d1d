// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The kernel's mount table (/proc/self/mountinfo) and the text escapes of mount points and labels.
namespace sheetlark {

struct DeviceNumber {
    unsigned major = 0;
    unsigned minor = 0;
    // clang-tidy 14 takes the 0 that a defaulted <=> compares with for a null pointer constant.
    auto operator<=>(const DeviceNumber&) const = default; // NOLINT(modernize-use-nullptr)
};

// "MAJ:MIN" as in mountinfo and in sysfs dev files.
std::optional<DeviceNumber> ParseDeviceNumber(std::string_view text);
std::string DeviceNumberText(DeviceNumber device);

// The kernel writes blank, tab, newline and backslash in mount points and sources as \ooo.
std::string DecodeMountText(std::string_view text);

// udev writes a label's bytes outside its safe set as \xNN (link names and ID_FS_LABEL_ENC).
std::string DecodeLabelText(std::string_view text);

// One line of mountinfo: "ID PARENT MAJ:MIN ROOT MOUNTPOINT OPTIONS [OPTIONAL...] - TYPE SOURCE SUPER".
struct MountLine {
    unsigned id = 0;
    unsigned parent = 0;
    DeviceNumber device;
    std::string mountPoint; // decoded
    std::string type;
    std::string source; // decoded
    bool operator==(const MountLine&) const = default;
};

// Nothing for a line that lacks a field, a number or the separator, or whose mount point is not absolute.
std::optional<MountLine> ParseMountLine(std::string_view line);

// The well-formed lines of a mount table, in order; malformed lines are skipped.
std::vector<MountLine> ParseMountTable(std::string_view text);

// For each line, whether its mount is out of sight. A later mount on the same mount point covers the
// earlier one. A mount is also hidden when it hangs from a covered mount anywhere up its chain (other
// than as the mount that covers it): paths below that mount point now lead into the covering mount.
std::vector<bool> HiddenMounts(const std::vector<MountLine>& lines);

} // namespace sheetlark
