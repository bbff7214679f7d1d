// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/MountTable.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sheetlark {
namespace {

// DecodeMountText turns the kernel's three-digit octal escapes into bytes and leaves \x as
// written. DecodeLabelText decodes udev's \x with two hex digits, in either case, and leaves octal
// as written. So \040 becomes a blank for mounts, \x5f an underscore for labels, and \351 the byte
// 0xe9. Cut-short escapes, digits outside the base and a lone trailing backslash are copied
// unchanged.
TEST(MountTable, DecodesTheKernelsAndUdevsEscapes)
{
    const struct {
        const char* catches;
        std::string_view text;
        std::string mountText; // DecodeMountText
        std::string labelText; // DecodeLabelText
    } rows[] = {
        {"blank, tab, newline and backslash", "A\\040B\\011C\\012D\\134E", "A B\tC\nD\\E", "A\\040B\\011C\\012D\\134E"},
        {"an escape at the very end", "CARD\\040", "CARD ", "CARD\\040"},
        {"udev's hex escapes in either case", "MICRO\\x5fBR\\x5F", "MICRO\\x5fBR\\x5F", "MICRO_BR_"},
        {"a byte that is no ASCII", "BR\\xe9\\351", "BR\\xe9\xe9", "BR\xe9\\351"},
        {"escapes cut short are kept as written", "A\\04 B\\x5", "A\\04 B\\x5", "A\\04 B\\x5"},
        {"digits outside the escape's base", "A\\089B\\xg0", "A\\089B\\xg0", "A\\089B\\xg0"},
        {"a lone backslash at the end", "A\\", "A\\", "A\\"},
        {"empty", "", "", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.catches);
        EXPECT_EQ(DecodeMountText(row.text), row.mountText);
        EXPECT_EQ(DecodeLabelText(row.text), row.labelText);
    }
}

// ParseMountLine reads a line in the kernel's mountinfo format. It takes the mount id, parent id,
// major:minor, mount point, type and source, skips any optional fields up to the lone - separator,
// and decodes escapes in the mount point and source. It returns nullopt for a missing separator,
// no source after the type, too few fields before the separator, a non-numeric or negative id, a
// malformed device number, a relative mount point, a doubled blank or an empty line.
TEST(MountTable, ParsesALineWhateverItsOptionalFields)
{
    const struct {
        const char* catches;
        std::string_view line;
        std::optional<MountLine> parsed;
    } rows[] = {
        {"no optional field", "36 1 8:17 / /media/u/CARD rw,relatime - vfat /dev/sdb1 rw",
            MountLine {36, 1, {8, 17}, "/media/u/CARD", "vfat", "/dev/sdb1"}},
        {"several optional fields", "36 1 8:17 / /mnt rw shared:5 master:2 propagate_from:3 - ext4 /dev/sda1 rw",
            MountLine {36, 1, {8, 17}, "/mnt", "ext4", "/dev/sda1"}},
        {"escaped mount point and source", "40 1 7:0 / /media/u/MY\\040CARD rw - vfat /dev/my\\134loop rw",
            MountLine {40, 1, {7, 0}, "/media/u/MY CARD", "vfat", "/dev/my\\loop"}},
        {"a device-less mount", "22 1 0:21 / /proc rw - proc proc rw",
            MountLine {22, 1, {0, 21}, "/proc", "proc", "proc"}},
        {"no separator", "36 1 8:17 / /mnt rw shared:5 vfat /dev/sdb1 rw", std::nullopt},
        {"nothing after the type", "36 1 8:17 / /mnt rw - vfat", std::nullopt},
        {"too few fields before the separator", "36 1 8:17 / - vfat /dev/sdb1 rw", std::nullopt},
        {"an id that is no number", "3x 1 8:17 / /mnt rw - vfat /dev/sdb1 rw", std::nullopt},
        {"a negative parent", "36 -1 8:17 / /mnt rw - vfat /dev/sdb1 rw", std::nullopt},
        {"a device number without colon", "36 1 8.17 / /mnt rw - vfat /dev/sdb1 rw", std::nullopt},
        {"a device number cut short", "36 1 8: / /mnt rw - vfat /dev/sdb1 rw", std::nullopt},
        {"a relative mount point", "36 1 8:17 / mnt rw - vfat /dev/sdb1 rw", std::nullopt},
        {"two blanks between fields", "36  1 8:17 / /mnt rw - vfat /dev/sdb1 rw", std::nullopt},
        {"an empty line", "", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.catches);
        EXPECT_EQ(ParseMountLine(row.line), row.parsed);
    }
}

// Lines that fail to parse, blank ones included, are dropped, and the rest keep their order. The
// last line needs no trailing newline.
TEST(MountTable, TableKeepsTheWellFormedLinesInOrder)
{
    const std::vector<MountLine> lines = ParseMountTable("1 0 259:2 / / rw - ext4 /dev/nvme0n1p2 rw\n"
                                                         "garbage\n"
                                                         "\n"
                                                         "36 1 8:17 / /media/u/CARD rw - vfat /dev/sdb1 rw");
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_EQ(lines[0].mountPoint, "/");
    EXPECT_EQ(lines[1].mountPoint, "/media/u/CARD");
}

// Builds a line whose device minor equals its id, so no two lines share a device number.
MountLine Mounted(unsigned id, unsigned parent, const char* mountPoint)
{
    return MountLine {id, parent, {8, id}, mountPoint, "vfat", "/dev/sdb1"};
}

// HiddenMounts gives one flag per line. In these rows a mount is covered when another line at the
// same mount point names it as parent. The covered mount and every mount below it in the parent
// chain are hidden, but the covering line is not. A parent missing from the table, a line naming
// itself, or a loop of parents hides nothing.
TEST(MountTable, OverMountsHideWhatTheyCover)
{
    const struct {
        const char* catches;
        std::vector<MountLine> lines;
        std::vector<bool> hidden;
    } rows[] = {
        {"separate mount points", {Mounted(1, 0, "/"), Mounted(20, 1, "/media/a"), Mounted(21, 1, "/media/b")},
            {false, false, false}},
        {"a later mount on the same point covers the earlier",
            {Mounted(1, 0, "/"), Mounted(20, 1, "/media/card"), Mounted(21, 20, "/media/card")}, {false, true, false}},
        {"a mount below a covered folder is out of sight",
            {Mounted(1, 0, "/"), Mounted(20, 1, "/media/u"), Mounted(21, 20, "/media/u/card"),
                Mounted(22, 20, "/media/u")},
            {false, true, true, false}},
        {"hidden however far up the covered mount is",
            {Mounted(1, 0, "/"), Mounted(20, 1, "/media"), Mounted(21, 20, "/media/u"),
                Mounted(22, 21, "/media/u/card"), Mounted(23, 20, "/media")},
            {false, true, true, true, false}},
        {"a parent that is no line of the table", {Mounted(20, 99, "/media/card")}, {false}},
        {"a mount that is its own parent", {Mounted(20, 20, "/media/card")}, {false}},
        {"a loop of parents ends", {Mounted(20, 21, "/a"), Mounted(21, 20, "/b")}, {false, false}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.catches);
        EXPECT_EQ(HiddenMounts(row.lines), row.hidden);
    }
}

// A device number must be two unsigned decimals joined by one colon and nothing else. A sign, a
// third part, trailing letters, a missing half or an eleven-digit major are all rejected.
// DeviceNumberText writes the pair back as major:minor.
TEST(MountTable, DeviceNumbersReadAsWritten)
{
    EXPECT_EQ(ParseDeviceNumber("259:2"), (DeviceNumber {259, 2}));
    EXPECT_EQ(DeviceNumberText({259, 2}), "259:2");
    for (const std::string_view bad : {"", ":", "8", "8:", ":17", "8:17:1", "8:1x", "+8:17", "99999999999:1"})
        EXPECT_EQ(ParseDeviceNumber(bad), std::nullopt) << bad;
}

} // namespace
} // namespace sheetlark
