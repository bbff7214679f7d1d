// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <map>

#include "archive/CardIdentity.h"
#include "archive/SnapshotInfo.h"
#include "archive/SnapshotName.h"
#include "archive/SnapshotRoot.h"
#include "archive/SnapshotStamp.h"
#include "device/EscapedName.h"
#include "tests/archive/ArchiveFixtures.h"
#include "tests/support/FakeDrives.h"

namespace sheetlark {
namespace {

namespace fs = std::filesystem;

TEST(SafeFolderName, NeverGivesAPathADotNameAHiddenNameOrAControlCharacter)
{
    const struct {
        const char* name;
        const char* safe;
    } cases[] = {
        {"MICRO_BR", "MICRO_BR"},
        {"MY CARD", "MY CARD"},
        {"a/b", "a_b"},
        {"/", "_"},
        {".", "_"},
        {"..", "_."},
        {".hidden", "_hidden"},
        {"", "_"},
        {"tab\there", "tab_here"},
        {"del\x7f", "del_"},
        {"next\xc2\x85line", "next_line"},
        {"line\xe2\x80\xa8sep", "line_sep"},
        {"Gr\xc3\xbcn", "Gr\xc3\xbcn"},
        {"v1.2", "v1.2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SafeFolderName(c.name), c.safe) << EscapedName(c.name);
}

TEST(SnapshotStamp, FolderNamesRoundTripAndOnlyExactSpellingsCount)
{
    const SnapshotStamp stamp {2026, 12, 7, 4, 5, 9, 1};
    EXPECT_EQ(StampFolderName(stamp), "2026-12-07_04-05-09");
    EXPECT_EQ(StampFolderName({2026, 12, 7, 4, 5, 9, 12}), "2026-12-07_04-05-09-12");
    EXPECT_EQ(ParseStampFolderName("2026-12-07_04-05-09"), stamp);
    EXPECT_EQ(ParseStampFolderName("2026-12-07_04-05-09-12"), (SnapshotStamp {2026, 12, 7, 4, 5, 9, 12}));
    EXPECT_EQ(StampFolderName({2147483647, 2147483647, 2147483647, 2147483647, 2147483647, 2147483647, 2147483647}),
        "2147483647-2147483647-2147483647_2147483647-2147483647-2147483647-2147483647");
    for (const char* notAStamp : {"", ".taking-a1B2c3", "notes", "2026-12-07_04-05-09-1", "2026-12-07_04-05-09-02",
             "2026-12-07_04-05-09-", "2026-12-7_04-05-09", "2026-12-07 04-05-09", "2026-12-07_04-05-09x",
             "2026-12-07_04-05-09-2-3", "+026-12-07_04-05-09", "2026-13-07_04-05-09", "2026-12-00_04-05-09",
             "2026-12-07_24-05-09", "2026-12-07_04-60-09", "2026-12-07_04-05-61",
             // anyone may name a folder so: numbers that fill an int, which the name's text must hold whole
             "2147483647-2147483647-2147483647_2147483647-2147483647-2147483647-2",
             "2147483647-2147483647-2147483647_00-00-00"})
        EXPECT_EQ(ParseStampFolderName(notAStamp), std::nullopt) << notAStamp;
}

TEST(SnapshotStamp, NewerTimesAndLaterNumbersOrderAfter)
{
    const auto parse = [](const char* name) { return *ParseStampFolderName(name); };
    EXPECT_LT(parse("2026-12-07_04-05-09-9"), parse("2026-12-07_04-05-09-10"));
    EXPECT_LT(parse("2026-12-07_04-05-09"), parse("2026-12-07_04-05-09-2"));
    EXPECT_LT(parse("2026-12-07_04-05-09-99"), parse("2026-12-07_04-05-10"));
    EXPECT_LT(parse("2025-12-31_23-59-59"), parse("2026-01-01_00-00-00"));
}

TEST(SnapshotInfo, TextRoundTripsAndOnlyAValidTimeCounts)
{
    const auto time = std::chrono::system_clock::from_time_t(1797497352) + std::chrono::milliseconds(45);
    const SnapshotInfo info {time, "BR0", {}};
    EXPECT_EQ(SnapshotInfoText(info), "taken-utc=2026-12-17T08:49:12.045Z\ncard-folder=BR0\n");
    const auto parsed = ParseSnapshotInfo(SnapshotInfoText(info));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->takenUtc, time);
    EXPECT_EQ(parsed->cardFolder, "BR0");
    EXPECT_EQ(
        SnapshotInfoText({time, "new\nline", {}}), "taken-utc=2026-12-17T08:49:12.045Z\ncard-folder=new\\nline\n");

    // The card's identity: its key reads back exactly, the facts it was made from are for people.
    const SnapshotInfo ofCard {time, "BR0", {"MICRO_BR 6C75-95FF", "6C75-95FF", {}}};
    EXPECT_EQ(SnapshotInfoText(ofCard),
        "taken-utc=2026-12-17T08:49:12.045Z\ncard-folder=BR0\ncard=MICRO_BR 6C75-95FF\nvolume-serial=6C75-95FF\n");
    EXPECT_EQ(ParseSnapshotInfo(SnapshotInfoText(ofCard)), ofCard);
    const SnapshotInfo ofCopy {time, "BR0", {"BR0 00112233445566ff", {}, "/home/u/backup/ROLAND/BR0"}};
    EXPECT_EQ(ParseSnapshotInfo(SnapshotInfoText(ofCopy)), ofCopy);

    const auto later = ParseSnapshotInfo("later-key=1\ntaken-utc=2026-12-17T08:49:12Z\n");
    ASSERT_TRUE(later);
    EXPECT_EQ(later->takenUtc, std::chrono::system_clock::from_time_t(1797497352));
    EXPECT_EQ(later->cardFolder, "");
    for (const char* bad :
        {"", "card-folder=BR0\n", "taken-utc=2026-12-17 08:49:12Z\n", "taken-utc=2026-12-17T08:49:12\n",
            "taken-utc=2026-13-17T08:49:12Z\n", "taken-utc=2026-12-17T08:49:12.5Z\n"})
        EXPECT_EQ(ParseSnapshotInfo(bad), std::nullopt) << bad;
}

TEST(SnapshotInfo, CardFolderIsTheFolderThatHeldTheEffectsFile)
{
    const std::string cwd = fs::current_path().filename().string();
    const struct {
        const char* file;
        std::string folder;
    } cases[] = {
        {"/media/u/MICRO_BR/ROLAND/BR0/Effects3.br1", "BR0"},
        {"/media/u/MICRO_BR/ROLAND/BR0/../BR1/EFFECTS3.BR1", "BR1"},
        {"BR0/Effects3.br1", "BR0"},
        {"Effects3.br1", cwd},
        {"./Effects3.br1", cwd},
        {"/Effects3.br1", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CardFolderName(c.file), c.folder) << c.file;
}

TEST(SnapshotRoot, OptionThenVariableThenXdgDataHomeThenHome)
{
    const auto cwd = fs::current_path();
    const struct {
        const char* what;
        std::optional<std::string> option;
        std::map<std::string, std::string> environment;
        fs::path root;
    } cases[] = {
        {"option first", "/opt/store", {{"SHEETLARK_SNAPSHOTS", "/var/s"}, {"HOME", "/home/u"}}, "/opt/store"},
        {"relative option", "store/../kept", {}, cwd / "kept"},
        {"variable", std::nullopt, {{"SHEETLARK_SNAPSHOTS", "/var/s"}, {"XDG_DATA_HOME", "/x"}}, "/var/s"},
        {"empty variable", std::nullopt, {{"SHEETLARK_SNAPSHOTS", ""}, {"XDG_DATA_HOME", "/x"}},
            "/x/sheetlark/snapshots"},
        {"XDG_DATA_HOME", std::nullopt, {{"XDG_DATA_HOME", "/x"}, {"HOME", "/home/u"}}, "/x/sheetlark/snapshots"},
        {"relative XDG_DATA_HOME", std::nullopt, {{"XDG_DATA_HOME", "x"}, {"HOME", "/home/u"}},
            "/home/u/.local/share/sheetlark/snapshots"},
        {"HOME", std::nullopt, {{"HOME", "/home/u/"}}, "/home/u/.local/share/sheetlark/snapshots"},
    };
    for (const auto& c : cases) {
        const auto environment = [&](const char* name) -> std::optional<std::string> {
            const auto found = c.environment.find(name);
            return found == c.environment.end() ? std::nullopt : std::optional<std::string>(found->second);
        };
        const SnapshotRootResult result = SnapshotRoot(c.option, environment);
        EXPECT_EQ(result.root, c.root) << c.what;
        EXPECT_EQ(result.error, "") << c.what;
    }
    const SnapshotRootResult none = SnapshotRoot(std::nullopt, [](const char*) { return std::nullopt; });
    EXPECT_TRUE(none.root.empty());
    EXPECT_NE(none.error.find("HOME is not set"), std::string::npos);
}

// One mounted volume at /media/u/CARD with the given facts.
class OneVolume final : public DriveServices {
public:
    OneVolume(bool removable, std::optional<std::string> label) : removable_(removable), label_(std::move(label)) { }
    std::vector<std::string> MountedDrives() override { return {kMount}; }
    bool IsDrive(const std::string& drive) override { return drive == kMount; }
    bool DriveAnswers(const std::string& drive) override { return drive == kMount; }
    std::string DriveOfPath(const std::string& path) override
    {
        return path.starts_with("/media/u/CARD/") ? kMount : "";
    }
    bool DriveRemovable(const std::string& drive) override { return drive == kMount && removable_; }
    std::optional<std::string> VolumeLabelOf(const std::string& drive) override
    {
        return drive == kMount ? label_ : std::nullopt;
    }

private:
    static constexpr const char* kMount = "/media/u/CARD";
    bool removable_;
    std::optional<std::string> label_;
};

TEST(SnapshotNameOf, LabelOfARemovableCardElseTheFileFolder)
{
    const struct {
        const char* what;
        std::string file;
        bool removable;
        std::optional<std::string> label;
        const char* name;
    } cases[] = {
        {"labelled card", "/media/u/CARD/ROLAND/BR0/Effects3.br1", true, "MICRO_BR", "MICRO_BR"},
        {"label that is no folder name", "/media/u/CARD/ROLAND/BR0/Effects3.br1", true, "A/B\n", "A_B_"},
        {"card without a label", "/media/u/CARD/ROLAND/BR0/Effects3.br1", true, std::nullopt, "BR0"},
        {"empty label", "/media/u/CARD/ROLAND/BR0/Effects3.br1", true, "", "BR0"},
        {"fixed disk", "/media/u/CARD/backup/Effects3.br1", false, "DATA", "backup"},
        {"not on the volume", "/home/u/gig/Effects3.br1", true, "MICRO_BR", "gig"},
        {"file in the root folder", "/Effects3.br1", false, std::nullopt, "_"},
        {"hidden folder", "/home/u/.cards/Effects3.br1", false, std::nullopt, "_cards"},
    };
    for (const auto& c : cases) {
        OneVolume drives(c.removable, c.label);
        EXPECT_EQ(SnapshotNameOf(c.file, drives), c.name) << c.what;
    }
}

TEST(CardIdentityOf, ACardByItsVolumeSerialACopyByItsFolder)
{
    const testing::TempDir dir;
    const fs::path disk = dir.Path() / "disk";
    for (const char* copy : {"backup", "copy2"})
        fs::create_directories(disk / copy / "ROLAND" / "BR0");
    fs::create_directory_symlink(disk / "backup", disk / "linked");
    const std::string card = "/media/u/MICRO_BR";
    testing::FakeDrives drives({{.mountPoint = card, .label = "MICRO_BR", .serial = "6C75-95FF"},
        {.mountPoint = "/media/u/OTHER", .label = "MICRO_BR", .serial = "1234-ABCD"},
        {.mountPoint = "/media/u/NOSERIAL", .label = "MICRO_BR"},
        {.mountPoint = disk.string(), .label = "DATA", .removable = false, .serial = "11112222-3333"}});
    const auto copyKey
        = [&](const char* copy) { return CardKeyOf((disk / copy / "ROLAND/BR0/Effects3.br1").string(), drives); };

    const CardIdentity ofCard = CardIdentityOf(card + "/ROLAND/BR0/Effects3.br1", drives);
    EXPECT_EQ(ofCard, (CardIdentity {"MICRO_BR 6C75-95FF", "6C75-95FF", {}}));
    EXPECT_EQ(CardKeyOf(card + "/roland/br0/EFFECTS3.BR1", drives), ofCard.key) << "the card's folder in any case";
    EXPECT_EQ(CardKeyOf("/media/u/OTHER/ROLAND/BR0/Effects3.br1", drives), "MICRO_BR 1234-ABCD");

    // Without a serial, and beside the recorder's folder, the folder's path tells them apart.
    const CardIdentity noSerial = CardIdentityOf("/media/u/NOSERIAL/ROLAND/BR0/Effects3.br1", drives);
    EXPECT_EQ(noSerial.cardPath, "/media/u/NOSERIAL/ROLAND/BR0");
    EXPECT_TRUE(noSerial.key.starts_with("MICRO_BR ")) << noSerial.key;
    const std::string onCardBackup = CardKeyOf(card + "/backup/Effects3.br1", drives);
    EXPECT_NE(onCardBackup, ofCard.key);
    EXPECT_NE(onCardBackup, noSerial.key);

    // Copies on a fixed disk: one card each, whatever their shared folder name; one folder reached
    // through a link is one card.
    EXPECT_TRUE(copyKey("backup").starts_with("BR0 ")) << copyKey("backup");
    EXPECT_EQ(copyKey("backup").size(), std::string("BR0 ").size() + 16);
    EXPECT_NE(copyKey("backup"), copyKey("copy2"));
    EXPECT_EQ(copyKey("linked"), copyKey("backup"));
    EXPECT_EQ(CardIdentityOf((disk / "copy2/ROLAND/BR0/Effects3.br1").string(), drives).cardPath,
        fs::canonical(disk / "copy2/ROLAND/BR0").string());

    // A long name is cut to leave room for what tells cards apart, whole characters only.
    testing::FakeDrives longLabel(
        {{.mountPoint = card, .label = std::string(250, 'x') + "\u00e9", .serial = "6C75-95FF"}});
    const std::string longKey = CardKeyOf(card + "/ROLAND/BR0/Effects3.br1", longLabel);
    EXPECT_EQ(longKey, std::string(245, 'x') + " 6C75-95FF");
}

} // namespace
} // namespace sheetlark
