// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/LinuxDrives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>

#include "device/DriveDiscovery.h"
#include "tests/support/DriveFixtures.h"

namespace sheetlark {
namespace {

using testing::Attachment;
using testing::DriveTree;
using testing::FakeVolumes;

// Device numbers are major:minor. The whole sdb disk is 8:16, its first partition 8:17, and sdc's
// first partition 8:33.
constexpr DeviceNumber kSdb {8, 16};
constexpr DeviceNumber kSdb1 {8, 17};
constexpr DeviceNumber kSdc1 {8, 33};
// The mount point the card cases expect the scan to return.
constexpr const char* kCardMount = "/media/u/MICRO_BR";

// A USB card reader's card, partition sdb1, with the given removable flag and no label yet.
void AddUsbCard(DriveTree& tree, bool removableFlag = true)
{
    // The disk carries the attachment and the removable flag; the partition below it is what gets
    // labelled and mounted.
    tree.AddDisk("sdb", kSdb, Attachment::UsbReader, removableFlag);
    tree.AddPartition("sdb", "sdb1", kSdb1);
}

// Adds a mount of the given device number at the given point; the defaults mount sdb1 at
// kCardMount.
void MountCard(DriveTree& tree, DeviceNumber device = kSdb1, const std::string& mountPoint = kCardMount)
{
    tree.Mount({.mountPoint = mountPoint, .device = device});
}

// A disk of the given attachment holding one partition, labelled MICRO_BR and mounted at kCardMount.
std::function<void(DriveTree&, FakeVolumes&)> LabelledCardOn(
    Attachment attachment, const std::string& disk, const std::string& partition, unsigned major)
{
    // The partition takes minor 1 under the disk's major, for example mmcblk0 179:0 and mmcblk0p1
    // 179:1. The mount names its device node as source as well as its number.
    return [=](DriveTree& tree, FakeVolumes&) {
        tree.AddDisk(disk, {major, 0}, attachment);
        tree.AddPartition(disk, partition, {major, 1});
        tree.AddLabelLink("MICRO_BR", partition);
        tree.Mount({.mountPoint = kCardMount, .device = {major, 1}, .source = "/dev/" + partition});
    };
}

// One row of the parameterised scan: a setup, and the drive and label DriveDiscovery should report
// afterwards.
struct ScanCase {
    const char* name;
    std::function<void(DriveTree&, FakeVolumes&)> build; // on top of a desktop without a card
    std::string drive; // what the scan finds
    std::string label; // VolumeLabel after the scan
};

// Prints only the row's name, so gtest shows a readable case instead of raw bytes.
void PrintTo(const ScanCase& row, std::ostream* out)
{
    *out << row.name;
}

class CardScan : public ::testing::TestWithParam<ScanCase> { };

// Each case starts from AddDesktop's mounts and adds its own. It then runs a real LinuxDrives over
// the tree's root and FakeVolumes' probes, so discovery reads labels and mounts from the fake tree
// rather than the machine.
TEST_P(CardScan, FindsTheFirstRemovableMicroBrCard)
{
    DriveTree tree;
    tree.AddDesktop();
    FakeVolumes volumes;
    GetParam().build(tree, volumes);
    LinuxDrives drives(tree.Root(), volumes.Probes());
    DriveDiscovery discovery(drives);

    EXPECT_EQ(discovery.FindDeviceDrive(), GetParam().drive);
    EXPECT_EQ(discovery.VolumeLabel(), GetParam().label);
}

const ScanCase kScanCases[] = {
    {"UsbReader",
        [](DriveTree& tree, FakeVolumes&) {
            AddUsbCard(tree);
            tree.AddLabelLink("MICRO_BR", "sdb1");
            MountCard(tree);
        },
        kCardMount, "MICRO_BR"},
    {"UsbReaderWithoutRemovableFlag",
        [](DriveTree& tree, FakeVolumes&) {
            // A USB reader is taken as removable even with its removable flag off, so the card is
            // still found.
            AddUsbCard(tree, false);
            tree.AddLabelLink("MICRO_BR", "sdb1");
            MountCard(tree);
        },
        kCardMount, "MICRO_BR"},
    {"FirewireReaderWithUnpartitionedCard",
        [](DriveTree& tree, FakeVolumes&) {
            // An unpartitioned card is mounted as the whole disk, 8:32, and is still found through
            // the disk's own label link.
            tree.AddDisk("sdc", {8, 32}, Attachment::FirewireReader);
            tree.AddLabelLink("MICRO_BR", "sdc");
            MountCard(tree, {8, 32});
        },
        kCardMount, "MICRO_BR"},
    {"InternalSdSlotWithRemovableZero", LabelledCardOn(Attachment::SdCardSlot, "mmcblk0", "mmcblk0p1", 179), kCardMount,
        "MICRO_BR"},
    {"LoopDeviceCardImage",
        [](DriveTree& tree, FakeVolumes&) {
            // A loop device, such as one backing a card image, counts as a card.
            tree.AddDisk("loop0", {7, 0}, Attachment::Loop);
            tree.AddLabelLink("MICRO_BR", "loop0");
            MountCard(tree, {7, 0});
        },
        kCardMount, "MICRO_BR"},
    {"FuseDriverServingLoopDevice",
        [](DriveTree& tree, FakeVolumes&) {
            // The FUSE mount has a device-less number, 0:52, so the card is matched through its
            // source /dev/loop3. Its label here comes only from the udev entry for 7:3.
            tree.AddDisk("loop3", {7, 3}, Attachment::Loop);
            tree.AddUdevLabel({7, 3}, "MICRO_BR");
            tree.Mount({.mountPoint = kCardMount, .device = {0, 52}, .type = "fuse", .source = "/dev/loop3"});
        },
        kCardMount, "MICRO_BR"},
    {"FuseDriverServingLabelLink",
        [](DriveTree& tree, FakeVolumes&) {
            // Here the source is the by-label link rather than the node, and it still leads to
            // loop3.
            tree.AddDisk("loop3", {7, 3}, Attachment::Loop);
            tree.AddLabelLink("MICRO_BR", "loop3");
            tree.Mount(
                {.mountPoint = kCardMount, .device = {0, 52}, .type = "fuse", .source = "/dev/disk/by-label/MICRO_BR"});
        },
        kCardMount, "MICRO_BR"},
    {"EmmcLabelledMicroBr", LabelledCardOn(Attachment::Emmc, "mmcblk1", "mmcblk1p1", 179), "", ""},
    {"InternalDiskLabelledMicroBr", LabelledCardOn(Attachment::InternalDisk, "sda", "sda1", 8), "", ""},
    {"DeviceMapperLabelledMicroBr",
        [](DriveTree& tree, FakeVolumes&) {
            // Like the eMMC and internal disk rows, a device-mapper volume labelled MICRO_BR is
            // passed over. Its label stays empty, so the discovery never read it as removable.
            tree.AddDisk("dm-0", {254, 0}, Attachment::DeviceMapper);
            tree.AddLabelLink("MICRO_BR", "dm-0");
            MountCard(tree, {254, 0});
        },
        "", ""},
    {"ZramLabelledMicroBr",
        [](DriveTree& tree, FakeVolumes&) {
            // A zram device is passed over in the same way.
            tree.AddDisk("zram0", {252, 0}, Attachment::Zram);
            tree.AddLabelLink("MICRO_BR", "zram0");
            MountCard(tree, {252, 0});
        },
        "", ""},
    {"LabelFromUdevDatabaseWithEscapes",
        [](DriveTree& tree, FakeVolumes&) {
            AddUsbCard(tree);
            // The udev database writes the underscore as \x5f, and the label is decoded before it
            // is compared.
            tree.AddUdevLabel(kSdb1, "MICRO\\x5fBR");
            MountCard(tree);
        },
        kCardMount, "MICRO_BR"},
    {"LabelFromBlkidWhenUdevKnowsNone",
        [](DriveTree& tree, FakeVolumes& volumes) {
            AddUsbCard(tree);
            // With no label link and no udev entry, the label comes from blkid for sdb1.
            volumes.blkidLabels["sdb1"] = "MICRO_BR";
            MountCard(tree);
        },
        kCardMount, "MICRO_BR"},
    {"UdevKnowsTheFileSystemButNoLabel",
        [](DriveTree& tree, FakeVolumes&) {
            AddUsbCard(tree);
            // The udev entry names a file system but no label. The expected label is empty, unlike
            // the xxxx of NoLabelAnywhere, where no source knows the volume.
            tree.AddUdevEntry(kSdb1, "S:disk/by-uuid/1234-ABCD\nE:ID_FS_TYPE=vfat\nE:ID_FS_USAGE=filesystem\n");
            MountCard(tree);
        },
        "", ""},
    {"UdevEntryWithoutFileSystemLeavesItToBlkid",
        [](DriveTree& tree, FakeVolumes& volumes) {
            AddUsbCard(tree);
            // An empty ID_FS_TYPE does not count as a known file system, so blkid is still asked
            // and supplies the label.
            tree.AddUdevEntry(kSdb1, "E:ID_FS_TYPE=\nE:ID_PATH=pci-0000:00:14.0-usb-0:2:1.0-scsi-0:0:0:0\n");
            volumes.blkidLabels["sdb1"] = "MICRO_BR";
            MountCard(tree);
        },
        kCardMount, "MICRO_BR"},
    {"NoLabelAnywhere",
        [](DriveTree& tree, FakeVolumes&) {
            // The drive is removable and answers, but no source gives a label, so VolumeLabel
            // shows xxxx and nothing is found.
            AddUsbCard(tree);
            MountCard(tree);
        },
        "", "xxxx"},
    {"LowerCaseLabel",
        [](DriveTree& tree, FakeVolumes&) {
            AddUsbCard(tree);
            // Lower case fails the exact comparison, and the label as read is what VolumeLabel
            // reports.
            tree.AddLabelLink("micro_br", "sdb1");
            MountCard(tree);
        },
        "", "micro_br"},
    {"BlankSuffixedLabel",
        [](DriveTree& tree, FakeVolumes&) {
            AddUsbCard(tree);
            // The \x20 in the link name decodes to a trailing blank, which then fails the exact
            // comparison.
            tree.AddLabelLink("MICRO_BR\\x20", "sdb1");
            MountCard(tree);
        },
        "", "MICRO_BR "},
    {"Br864CardPassedOverForLaterMicroBr",
        [](DriveTree& tree, FakeVolumes&) {
            // A removable card with another recorder's label is read and passed over. The scan
            // goes on to sdc1, which it returns.
            AddUsbCard(tree);
            tree.AddLabelLink("BOSS_BR-864", "sdb1");
            MountCard(tree, kSdb1, "/media/u/BOSS_BR-864");
            tree.AddDisk("sdc", {8, 32}, Attachment::UsbReader, true);
            tree.AddPartition("sdc", "sdc1", kSdc1);
            tree.AddLabelLink("MICRO_BR", "sdc1");
            MountCard(tree, kSdc1);
        },
        kCardMount, "MICRO_BR"},
    {"EscapedMountPoint",
        [](DriveTree& tree, FakeVolumes&) {
            AddUsbCard(tree);
            tree.AddLabelLink("MICRO_BR", "sdb1");
            // The mount table escapes the blank, tab, backslash and newline. The scan returns the
            // decoded path with those real characters in it.
            MountCard(tree, kSdb1, "/media/u/MY CARD\t2\\b\nc");
        },
        "/media/u/MY CARD\t2\\b\nc", "MICRO_BR"},
    {"CardOverMountedByTmpfs",
        [](DriveTree& tree, FakeVolumes&) {
            AddUsbCard(tree);
            tree.AddLabelLink("MICRO_BR", "sdb1");
            // Mount returns the new mount's id, which the next mount names as parent. A tmpfs on
            // top at the same point hides the card, so nothing is found and no label is read.
            const unsigned card = tree.Mount({.mountPoint = kCardMount, .device = kSdb1});
            tree.Mount(
                {.mountPoint = kCardMount, .device = {0, 60}, .type = "tmpfs", .source = "tmpfs", .parent = card});
        },
        "", ""},
    {"CardMountedOverTmpfs",
        [](DriveTree& tree, FakeVolumes&) {
            AddUsbCard(tree);
            tree.AddLabelLink("MICRO_BR", "sdb1");
            // In the reverse order the card covers the tmpfs and is the visible mount, so it is
            // found.
            const unsigned tmpfs
                = tree.Mount({.mountPoint = kCardMount, .device = {0, 60}, .type = "tmpfs", .source = "tmpfs"});
            tree.Mount({.mountPoint = kCardMount, .device = kSdb1, .parent = tmpfs});
        },
        kCardMount, "MICRO_BR"},
    {"CardBelowOverMountedFolder",
        [](DriveTree& tree, FakeVolumes&) {
            AddUsbCard(tree);
            tree.AddLabelLink("MICRO_BR", "sdb1");
            // The card sits on the first tmpfs at /media/u. A second tmpfs then covers /media/u,
            // hiding the card's parent and with it the card.
            const unsigned media
                = tree.Mount({.mountPoint = "/media/u", .device = {0, 61}, .type = "tmpfs", .source = "tmpfs"});
            tree.Mount({.mountPoint = kCardMount, .device = kSdb1, .parent = media});
            tree.Mount(
                {.mountPoint = "/media/u", .device = {0, 62}, .type = "tmpfs", .source = "tmpfs", .parent = media});
        },
        "", ""},
    {"CardAsRootFilesystem",
        [](DriveTree& tree, FakeVolumes&) {
            AddUsbCard(tree);
            tree.AddLabelLink("MICRO_BR", "sdb1");
            // A card mounted as / is not returned as a card drive.
            tree.Mount({.mountPoint = "/", .device = kSdb1});
        },
        "", ""},
    {"SilentCardSkipped",
        [](DriveTree& tree, FakeVolumes& volumes) {
            AddUsbCard(tree);
            tree.AddLabelLink("MICRO_BR", "sdb1");
            // The mount point is marked silent, so it does not answer and is skipped without its
            // label being read.
            MountCard(tree, kSdb1, "/media/u/first");
            volumes.silent.insert("/media/u/first");
        },
        "", ""},
    {"NoRemovableVolume", [](DriveTree&, FakeVolumes&) {}, "", ""},
};

// Each row's name becomes its test name.
INSTANTIATE_TEST_SUITE_P(
    Trees, CardScan, ::testing::ValuesIn(kScanCases), [](const auto& row) { return std::string(row.param.name); });

// blkid would call both cards MICRO_BR, but the scan returns the first mount. It never asks the
// second whether it answers, and it reads the device node of sdb1 only.
TEST(LinuxDrives, FirstCardWinsAndTheSecondIsNeverTouched)
{
    DriveTree tree;
    tree.AddDesktop();
    AddUsbCard(tree);
    tree.AddDisk("sdc", {8, 32}, Attachment::UsbReader, true);
    tree.AddPartition("sdc", "sdc1", kSdc1);
    MountCard(tree, kSdb1, "/media/u/first");
    MountCard(tree, kSdc1, "/media/u/second");
    FakeVolumes volumes;
    volumes.blkidLabels = {{"sdb1", "MICRO_BR"}, {"sdc1", "MICRO_BR"}};
    LinuxDrives drives(tree.Root(), volumes.Probes());
    DriveDiscovery discovery(drives);

    EXPECT_EQ(discovery.FindDeviceDrive(), "/media/u/first");

    EXPECT_EQ(std::count(volumes.answersAsked.begin(), volumes.answersAsked.end(), "/media/u/second"), 0);
    // Device nodes are looked up under tree.Root(), not under the machine's /dev.
    EXPECT_EQ(volumes.nodesRead, std::vector<std::string> {(tree.Root() / "dev/sdb1").string()});
}

// A hung NFS server or a stopped FUSE daemon would stall any call that reaches the mount.
TEST(LinuxDrives, AsksOnlyBlockBackedMountsWhetherTheyAnswer)
{
    DriveTree tree;
    tree.AddDesktop();
    // A CIFS share, a FUSE image file and a FUSE mount sourced from /dev/fuse have device-less
    // numbers and no block device named by their source.
    tree.Mount({.mountPoint = "/mnt/cifs", .device = {0, 70}, .type = "cifs", .source = "//server/share"});
    tree.Mount({.mountPoint = "/mnt/image", .device = {0, 71}, .type = "fuse", .source = "/home/u/card.img"});
    tree.Mount({.mountPoint = "/mnt/fusedev", .device = {0, 72}, .type = "fuse.fuse-ext2", .source = "/dev/fuse"});
    // A user may mount FUSE below /dev/shm; a source there is not looked at, even naming a device.
    tree.AddDisk("loop3", {7, 3}, Attachment::Loop);
    tree.AddLabelLink("MICRO_BR", "loop3");
    // A MICRO_BR loop3 exists, yet neither a source under /dev/shm nor one written with .. is
    // resolved to it.
    tree.Mount({.mountPoint = "/mnt/shm", .device = {0, 73}, .type = "fuse", .source = "/dev/shm/loop3"});
    tree.Mount({.mountPoint = "/mnt/up", .device = {0, 74}, .type = "fuse", .source = "/dev/../dev/loop3"});
    FakeVolumes volumes;
    LinuxDrives drives(tree.Root(), volumes.Probes());
    DriveDiscovery discovery(drives);

    // Of all these mounts only the desktop's /boot/efi counts as a mounted drive.
    EXPECT_EQ(drives.MountedDrives(), std::vector<std::string> {"/boot/efi"});
    EXPECT_EQ(discovery.FindDeviceDrive(), "");
    // These points include device-less ones from AddDesktop, such as /proc and /run/user/1000/doc.
    // Each gives false or nullopt for every question.
    for (const char* deviceLess : {"/net/server/share", "/home/u/remote", "/mnt/cifs", "/mnt/image", "/mnt/fusedev",
             "/mnt/shm", "/mnt/up", "/run/user/1000/doc", "/proc"}) {
        EXPECT_FALSE(discovery.ProbeDrive(deviceLess)) << deviceLess;
        EXPECT_FALSE(drives.DriveRemovable(deviceLess)) << deviceLess;
        EXPECT_EQ(drives.VolumeLabelOf(deviceLess), std::nullopt) << deviceLess;
    }
    // Only /boot/efi was ever asked whether it answers, and no device node was read.
    EXPECT_EQ(volumes.answersAsked, std::vector<std::string> {"/boot/efi"});
    EXPECT_TRUE(volumes.nodesRead.empty());
}

// DriveOfPath normalises the path lexically and picks the longest mount point that holds it,
// matching whole components only. An absolute path falls back to /, and a relative one gives an
// empty string. Nothing here asks any drive whether it answers.
TEST(LinuxDrives, DriveOfPathIsTheLongestMountPointHoldingThePath)
{
    DriveTree tree;
    tree.AddDesktop();
    AddUsbCard(tree);
    MountCard(tree, kSdb1, "/media/u/MY CARD");
    // The ext4 mount at /mnt/over is covered by a tmpfs. A path below it still maps to /mnt/over,
    // the point both mounts share.
    const unsigned hidden
        = tree.Mount({.mountPoint = "/mnt/over", .device = {8, 1}, .type = "ext4", .source = "/dev/sda1"});
    tree.Mount({.mountPoint = "/mnt/over", .device = {0, 80}, .type = "tmpfs", .source = "tmpfs", .parent = hidden});
    FakeVolumes volumes;
    LinuxDrives drives(tree.Root(), volumes.Probes());

    const struct {
        const char* path;
        const char* drive;
    } rows[] = {
        {"/media/u/MY CARD/ROLAND/BR0/Effects3.br1", "/media/u/MY CARD"},
        {"/media/u/MY CARD", "/media/u/MY CARD"},
        {"/media/u/MY CARDS/Effects3.br1", "/"}, // a longer name is no prefix
        {"/media/u/MY CARD/../other/Effects3.br1", "/"}, // resolved lexically
        {"/media/u//MY CARD/./ROLAND/Effects3.br1", "/media/u/MY CARD"},
        {"/net/server/share/songs/Effects3.br1", "/net/server/share"},
        {"/run/user/1000/doc/x/Effects3.br1", "/run/user/1000/doc"},
        {"/boot/efi/Effects3.br1", "/boot/efi"},
        {"/mnt/over/Effects3.br1", "/mnt/over"},
        {"/Effects3.br1", "/"},
        {"Effects3.br1", ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(drives.DriveOfPath(row.path), row.drive) << row.path;
    EXPECT_TRUE(volumes.answersAsked.empty());
}

// ProbeDrive accepts what DriveOfPath returns. The card's file leads to the card's mount, a home
// file leads to /, which reports SYSTEM, and /boot/efi has no label, so it reports xxxx.
TEST(LinuxDrives, ProbeOfTheVolumeThatHoldsAFile)
{
    DriveTree tree;
    tree.AddDesktop();
    AddUsbCard(tree);
    tree.AddLabelLink("MICRO_BR", "sdb1");
    MountCard(tree);
    FakeVolumes volumes;
    LinuxDrives drives(tree.Root(), volumes.Probes());
    DriveDiscovery discovery(drives);

    EXPECT_EQ(discovery.VolumeLabel(), "");
    EXPECT_TRUE(discovery.ProbeDrive(drives.DriveOfPath(std::string(kCardMount) + "/ROLAND/BR0/Effects3.br1")));
    EXPECT_EQ(discovery.VolumeLabel(), "MICRO_BR");
    EXPECT_EQ(discovery.Kind(), DeviceKind::MicroBr);

    // Not a drive: a network share, a folder that is no mount point, nothing at all.
    for (const std::string notADrive : {"/net/server/share", "/media/u", ""}) {
        EXPECT_FALSE(discovery.ProbeDrive(notADrive)) << notADrive;
        EXPECT_EQ(discovery.VolumeLabel(), "MICRO_BR");
        EXPECT_EQ(discovery.Kind(), DeviceKind::MicroBr);
    }

    EXPECT_TRUE(discovery.ProbeDrive(drives.DriveOfPath("/home/u/Effects3.br1")));
    EXPECT_EQ(discovery.VolumeLabel(), "SYSTEM");
    EXPECT_EQ(discovery.Kind(), DeviceKind::Unknown);

    EXPECT_TRUE(discovery.ProbeDrive(drives.DriveOfPath("/boot/efi/Effects3.br1")));
    EXPECT_EQ(discovery.VolumeLabel(), "xxxx");
}

// The serial comes from the first source that knows the volume: a by-uuid link, else the udev
// database, else blkid. A udev entry with a file system but no UUID ends the search, so the blkid
// serial NOT-ASKED is not returned. A network share never has a serial.
TEST(LinuxDrives, VolumeSerialFromUdevsLinkItsDatabaseElseBlkid)
{
    const struct {
        const char* what;
        std::function<void(DriveTree&, FakeVolumes&)> setUp;
        std::optional<std::string> serial;
    } cases[] = {
        {"by-uuid link", [](DriveTree& tree, FakeVolumes&) { tree.AddSerialLink("6C75-95FF", "sdb1"); }, "6C75-95FF"},
        {"udev database",
            [](DriveTree& tree, FakeVolumes&) {
                tree.AddUdevEntry(kSdb1, "E:ID_FS_TYPE=vfat\nE:ID_FS_UUID=6C75-95FF\nE:ID_FS_UUID_ENC=6C75-95FF\n");
            },
            "6C75-95FF"},
        {"udev knows the file system and no serial",
            [](DriveTree& tree, FakeVolumes& volumes) {
                tree.AddUdevEntry(kSdb1, "E:ID_FS_TYPE=vfat\n");
                volumes.blkidSerials["sdb1"] = "NOT-ASKED";
            },
            std::nullopt},
        {"blkid where udev runs not",
            [](DriveTree&, FakeVolumes& volumes) { volumes.blkidSerials["sdb1"] = "1234-ABCD"; }, "1234-ABCD"},
        {"nothing readable", [](DriveTree&, FakeVolumes&) {}, std::nullopt},
    };
    // Each case builds its own tree and volumes, so no link or entry carries over between cases.
    for (const auto& c : cases) {
        DriveTree tree;
        tree.AddDesktop();
        AddUsbCard(tree);
        MountCard(tree);
        FakeVolumes volumes;
        c.setUp(tree, volumes);
        LinuxDrives drives(tree.Root(), volumes.Probes());
        EXPECT_EQ(drives.VolumeSerialOf(kCardMount), c.serial) << c.what;
        EXPECT_EQ(drives.VolumeSerialOf("/net/server/share"), std::nullopt) << c.what;
    }
}

// The mount table is read again on every FindDeviceDrive and DriveOfPath call. A card mounted
// after construction is found, and once it is unmounted the scan finds nothing and the card's old
// path falls back to /.
TEST(LinuxDrives, EachScanReadsTheMountTableAfresh)
{
    DriveTree tree;
    tree.AddDesktop();
    AddUsbCard(tree);
    FakeVolumes volumes;
    LinuxDrives drives(tree.Root(), volumes.Probes());
    DriveDiscovery discovery(drives);
    // The card's disk exists, but it is neither labelled nor mounted yet.
    EXPECT_EQ(discovery.FindDeviceDrive(), "");

    tree.AddLabelLink("MICRO_BR", "sdb1");
    MountCard(tree);
    EXPECT_EQ(discovery.FindDeviceDrive(), kCardMount);

    tree.Unmount(kCardMount);
    EXPECT_EQ(discovery.FindDeviceDrive(), "");
    EXPECT_EQ(drives.DriveOfPath(std::string(kCardMount) + "/ROLAND"), "/");
}

} // namespace
} // namespace sheetlark
