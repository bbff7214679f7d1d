#include "device/DriveDiscovery.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sheetlark {
namespace {

struct FakeDrive {
    bool answers = true;
    bool removable = true;
    std::optional<std::string> label;
};

// Drives in mount order; records every question as "Question drive".
class FakeServices final : public DriveServices {
public:
    std::vector<std::pair<std::string, FakeDrive>> drives;
    std::vector<std::string> log;

    std::vector<std::string> MountedDrives() override
    {
        std::vector<std::string> names;
        for (const auto& drive : drives)
            names.push_back(drive.first);
        return names;
    }
    std::string DriveOfPath(const std::string&) override { return {}; }
    bool IsDrive(const std::string& name) override { return Find(name) != nullptr; }
    bool DriveAnswers(const std::string& name) override
    {
        log.push_back("Answers " + name);
        const FakeDrive* drive = Find(name);
        return drive && drive->answers;
    }
    bool DriveRemovable(const std::string& name) override
    {
        log.push_back("Removable " + name);
        const FakeDrive* drive = Find(name);
        return drive && drive->removable;
    }
    std::optional<std::string> VolumeLabelOf(const std::string& name) override
    {
        log.push_back("Label " + name);
        const FakeDrive* drive = Find(name);
        return drive ? drive->label : std::nullopt;
    }

private:
    const FakeDrive* Find(const std::string& name) const
    {
        for (const auto& drive : drives)
            if (drive.first == name)
                return &drive.second;
        return nullptr;
    }
};

TEST(DeviceKindOfLabel, ComparesTheRecordersLabelsExactly)
{
    const struct {
        const char* label;
        unsigned kind;
    } rows[] = {
        {"BOSS_BR-532", kBr532},
        {"BOSS_BR-864", kBr864},
        {"BOSS_BR-900", kBr900},
        {"BOSS_BR-600", kBr600},
        {"MICRO_BR", kMicroBr},
        {"micro_br", 0},
        {"MICRO_BR ", 0},
        {" MICRO_BR", 0},
        {"MICRO_B", 0},
        {"", 0},
        {"xxxx", 0},
        {"BOSS_BR-864 ", 0},
    };
    for (const auto& row : rows)
        EXPECT_EQ(DeviceKindOfLabel(row.label), row.kind) << '"' << row.label << '"';
}

TEST(DriveDiscovery, ScanAsksReadinessThenTypeThenLabelAndStopsAtTheFirstCard)
{
    FakeServices services;
    services.drives = {
        {"/media/silent", {.answers = false, .label = "MICRO_BR"}},
        {"/data", {.removable = false, .label = "MICRO_BR"}},
        {"/media/br864", {.label = "BOSS_BR-864"}},
        {"/media/card", {.label = "MICRO_BR"}},
        {"/media/second", {.label = "MICRO_BR"}},
    };
    DriveDiscovery discovery(services);

    EXPECT_EQ(discovery.FindDeviceDrive(), "/media/card");

    const std::vector<std::string> expected = {
        "Answers /media/silent",
        "Answers /data",
        "Removable /data",
        "Answers /media/br864",
        "Removable /media/br864",
        "Answers /media/br864",
        "Label /media/br864",
        "Answers /media/card",
        "Removable /media/card",
        "Answers /media/card",
        "Label /media/card",
    };
    EXPECT_EQ(services.log, expected);
    EXPECT_EQ(discovery.VolumeLabel(), "MICRO_BR");
    EXPECT_EQ(discovery.DeviceKind(), kMicroBr);
}

TEST(DriveDiscovery, ScanWithoutCardLeavesTheLastProbedRemovableDrive)
{
    FakeServices services;
    services.drives = {{"/media/br864", {.label = "BOSS_BR-864"}}, {"/data", {.removable = false, .label = "DATA"}}};
    DriveDiscovery discovery(services);

    EXPECT_EQ(discovery.FindDeviceDrive(), "");
    EXPECT_EQ(discovery.VolumeLabel(), "BOSS_BR-864");
    EXPECT_EQ(discovery.DeviceKind(), kBr864);

    NoDrives none;
    DriveDiscovery nothing(none);
    EXPECT_EQ(nothing.FindDeviceDrive(), "");
    EXPECT_EQ(nothing.VolumeLabel(), "");
}

TEST(DriveDiscovery, ProbeKeepsTheLastResultUnlessTheDriveAnswers)
{
    FakeServices services;
    services.drives = {{"/media/card", {.label = "MICRO_BR"}},
        {"/media/silent", {.answers = false, .label = "BOSS_BR-600"}}, {"/media/unlabelled", {.label = std::nullopt}}};
    DriveDiscovery discovery(services);
    EXPECT_EQ(discovery.VolumeLabel(), "");
    EXPECT_EQ(discovery.DeviceKind(), kUnknownDevice);

    EXPECT_TRUE(discovery.ProbeDrive("/media/card"));
    for (const char* notProbed : {"", "/media/silent", "/nowhere"}) {
        EXPECT_FALSE(discovery.ProbeDrive(notProbed)) << notProbed;
        EXPECT_EQ(discovery.VolumeLabel(), "MICRO_BR");
        EXPECT_EQ(discovery.DeviceKind(), kMicroBr);
    }

    EXPECT_TRUE(discovery.ProbeDrive("/media/unlabelled"));
    EXPECT_EQ(discovery.VolumeLabel(), "xxxx");
    EXPECT_EQ(discovery.DeviceKind(), kUnknownDevice);
}

} // namespace
} // namespace sheetlark
