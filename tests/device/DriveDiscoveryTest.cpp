// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/DriveDiscovery.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/FakeDrives.h"

namespace sheetlark {
namespace {

using testing::FakeDrives;

// Only the exact upper-case labels map to a kind. Changed letter case, a leading or trailing
// blank, a truncated label, the empty string and xxxx all give Unknown.
TEST(DeviceKindOfLabel, ComparesTheRecordersLabelsExactly)
{
    const struct {
        const char* label;
        DeviceKind kind;
    } rows[] = {
        {"BOSS_BR-532", DeviceKind::Br532},
        {"BOSS_BR-864", DeviceKind::Br864},
        {"BOSS_BR-900", DeviceKind::Br900},
        {"BOSS_BR-600", DeviceKind::Br600},
        {"MICRO_BR", DeviceKind::MicroBr},
        {"micro_br", DeviceKind::Unknown},
        {"MICRO_BR ", DeviceKind::Unknown},
        {" MICRO_BR", DeviceKind::Unknown},
        {"MICRO_B", DeviceKind::Unknown},
        {"", DeviceKind::Unknown},
        {"xxxx", DeviceKind::Unknown},
        {"BOSS_BR-864 ", DeviceKind::Unknown},
    };
    // The label is printed in quotes so a failing row shows any blanks it holds.
    for (const auto& row : rows)
        EXPECT_EQ(DeviceKindOfLabel(row.label), row.kind) << '"' << row.label << '"';
}

// FakeDrives records each question as a verb and a mount point. A drive that does not answer is
// asked nothing more. A non-removable one is never asked its label. The BR-864 label is read but
// passed over. After the first MICRO_BR drive, /media/card, the later /media/second is not asked
// anything.
TEST(DriveDiscovery, ScanAsksReadinessThenTypeThenLabelAndStopsAtTheFirstCard)
{
    FakeDrives drives({
        {.mountPoint = "/media/silent", .label = "MICRO_BR", .answers = false},
        {.mountPoint = "/data", .label = "MICRO_BR", .removable = false},
        {.mountPoint = "/media/br864", .label = "BOSS_BR-864"},
        {.mountPoint = "/media/card", .label = "MICRO_BR"},
        {.mountPoint = "/media/second", .label = "MICRO_BR"},
    });
    DriveDiscovery discovery(drives);

    EXPECT_EQ(discovery.FindDeviceDrive(), "/media/card");

    const std::vector<std::string> expected = {
        "Answers /media/silent",
        "Answers /data",
        "Removable /data",
        "Answers /media/br864",
        "Removable /media/br864",
        "Label /media/br864",
        "Answers /media/card",
        "Removable /media/card",
        "Label /media/card",
    };
    EXPECT_EQ(drives.Questions(), expected);
    // The discovery keeps the label and kind of the drive it stopped on.
    EXPECT_EQ(discovery.VolumeLabel(), "MICRO_BR");
    EXPECT_EQ(discovery.Kind(), DeviceKind::MicroBr);
}

// With no MICRO_BR card the scan returns an empty string. VolumeLabel and Kind still report the
// last removable drive whose label was read, here the BR-864; the non-removable /data after it
// changes neither. With no drives at all the label stays empty.
TEST(DriveDiscovery, ScanWithoutCardLeavesTheLastProbedRemovableDrive)
{
    FakeDrives drives({{.mountPoint = "/media/br864", .label = "BOSS_BR-864"},
        {.mountPoint = "/data", .label = "DATA", .removable = false}});
    DriveDiscovery discovery(drives);

    EXPECT_EQ(discovery.FindDeviceDrive(), "");
    EXPECT_EQ(discovery.VolumeLabel(), "BOSS_BR-864");
    EXPECT_EQ(discovery.Kind(), DeviceKind::Br864);

    NoDrives none;
    DriveDiscovery nothing(none);
    EXPECT_EQ(nothing.FindDeviceDrive(), "");
    EXPECT_EQ(nothing.VolumeLabel(), "");
}

// ProbeDrive returns true only for a drive that answers. An empty path, a silent drive or an
// unknown path return false and keep the previous label and kind. A drive that answers but has no
// label reports xxxx with kind Unknown.
TEST(DriveDiscovery, ProbeKeepsTheLastResultUnlessTheDriveAnswers)
{
    FakeDrives drives({{.mountPoint = "/media/card", .label = "MICRO_BR"},
        {.mountPoint = "/media/silent", .label = "BOSS_BR-600", .answers = false},
        {.mountPoint = "/media/unlabelled", .label = std::nullopt}});
    DriveDiscovery discovery(drives);
    // Before any probe the label is empty and the kind Unknown.
    EXPECT_EQ(discovery.VolumeLabel(), "");
    EXPECT_EQ(discovery.Kind(), DeviceKind::Unknown);

    EXPECT_TRUE(discovery.ProbeDrive("/media/card"));
    for (const char* notProbed : {"", "/media/silent", "/nowhere"}) {
        EXPECT_FALSE(discovery.ProbeDrive(notProbed)) << notProbed;
        EXPECT_EQ(discovery.VolumeLabel(), "MICRO_BR");
        EXPECT_EQ(discovery.Kind(), DeviceKind::MicroBr);
    }

    EXPECT_TRUE(discovery.ProbeDrive("/media/unlabelled"));
    EXPECT_EQ(discovery.VolumeLabel(), "xxxx");
    EXPECT_EQ(discovery.Kind(), DeviceKind::Unknown);
}

} // namespace
} // namespace sheetlark
