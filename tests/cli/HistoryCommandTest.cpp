// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/HistoryCommand.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include "archive/CardIdentity.h"
#include "archive/SnapshotInfo.h"
#include "tests/archive/ArchiveFixtures.h"
#include "tests/support/FakeDrives.h"

namespace sheetlark {
namespace {

namespace fs = std::filesystem;
using namespace testing;

// Words of a COSM GTR AMP record (sheets/CosmGtrAmpSheet.cpp).
constexpr int kPreampVolume = 18;
// Setting only this word to 1 is what the log shows as two lines, Delay: Single -> Tap and Delay
// Time: 320 ms -> 480 ms, so one word can change more than one printed parameter.
constexpr int kDelayMode = 52;

// bank is a 0-based index and number the 1-based patch number the log prints: At(banks, 0, 3) is
// banks[0][2], GT 003, and At(banks, 2, 1) is the first LN patch, as the renamed LN 001 in the
// tests shows.
PatchRecord& At(PatchBanks& banks, int bank, int number)
{
    return banks[static_cast<std::size_t>(bank)][static_cast<std::size_t>(number - 1)];
}

// A store of three snapshots of the sample card and the card changed once more since:
//   04:24:22  the sample card
//   04:25:22  GT 003's preamp volume 70 -> 75, LN 001 renamed MASTER 2
//   04:26:22  GT 001 and GT 002 swapped
//   now       GT 003's delay Single -> Tap
class HistoryCommandTest : public ::testing::Test {
protected:
    // Each Take writes the banks to the card before saving them, so without the last write the
    // card would match the newest snapshot and no "Card now" version would appear; the delay
    // change is left on the card alone.
    void SetUp() override
    {
        PatchBanks banks = SampleCardBanks();
        Take(banks, 0);
        SetWord(At(banks, 0, 3), kPreampVolume, 75);
        SetName(At(banks, 2, 1), "MASTER 2");
        Take(banks, 60);
        std::swap(At(banks, 0, 1), At(banks, 0, 2));
        Take(banks, 120);
        SetWord(At(banks, 0, 3), kDelayMode, 1);
        WriteFile(card.EffectsFile(), EffectsFileBytes(banks));
    }

    // Writes banks to the card and saves it with a store whose clock reads
    // FixedTime(secondsLater), so each snapshot's time is known; the snapshot's folder name goes
    // into stamps for tests that reach into the store.
    void Take(const PatchBanks& banks, int secondsLater)
    {
        WriteFile(card.EffectsFile(), EffectsFileBytes(banks));
        const SnapshotStore store(Root(), StoreSeams {[secondsLater] { return FixedTime(secondsLater); }});
        const TakeResult taken = store.Take(card.EffectsFile(), CardKey());
        ASSERT_EQ(taken.outcome, TakeOutcome::Saved) << taken.error;
        stamps.push_back(taken.folder.filename().string());
    }

    // What the program keeps this copy's snapshots under.
    std::string CardKey() { return CardKeyOf(card.EffectsFile(), drives); }

    std::string Root() const { return (dir.Path() / "store").string(); }

    // Runs "log --root <store>" followed by args; the views point into root and args, which both
    // outlive the call. The environment lookup gives nothing for any name, and the clock reads
    // FixedTime(3600), the time the card's own version carries in JSON. A --root inside args comes
    // after the fixture's and is the one the command uses, as CardWithoutSnapshotsSaysSo shows.
    SnapshotOutcome Log(std::vector<std::string> args)
    {
        const std::string root = Root();
        std::vector<std::string_view> views {"log", "--root", root};
        views.insert(views.end(), args.begin(), args.end());
        SnapshotSystem system {[](const char*) { return std::optional<std::string>(); }, drives,
            StoreSeams {[] { return FixedTime(3600); }}};
        return RunSnapshotCommand(views, system);
    }

    TempDir dir;
    CardFolder card;
    FakeDrives drives;
    // Folder names of the three snapshots, oldest first, in the order Take was called.
    std::vector<std::string> stamps;
};

// GT 003 is unchanged by the 04:26:22 snapshot, so that snapshot is left out; the card's version
// comes first because it differs from the newest snapshot.
TEST_F(HistoryCommandTest, OnePatchNewestFirstWithTheCardOnTop)
{
    const SnapshotOutcome log = Log({"--bank", "GT", "--patch", "3", card.EffectsFile()});
    EXPECT_EQ(log.status, kSnapshotOk);
    EXPECT_EQ(log.err, "");
    EXPECT_EQ(log.out,
        "Card now  BR0\n"
        "GT 003 BLUESY  changed\n"
        "  Delay: Single -> Tap\n"
        "  Delay Time: 320 ms -> 480 ms\n"
        "\n"
        "2026-12-17 04:25:22  BR0\n"
        "GT 003 BLUESY  changed\n"
        "  Preamp Volume: 70 -> 75\n"
        "\n"
        "2026-12-17 04:24:22  BR0\n"
        "GT 003 BLUESY  first\n");
}

// A card that broke or went missing still has its history: read through one of its snapshots, or as
// the store's only card when no card is mounted, it is the snapshots alone, without "Card now".
TEST_F(HistoryCommandTest, WithoutTheCardTheHistoryIsReadFromTheStore)
{
    const std::string snapshots = (dir.Path() / "store" / CardKey()).string();
    const std::string expected = "2026-12-17 04:25:22  BR0\n"
                                 "GT 003 BLUESY  changed\n"
                                 "  Preamp Volume: 70 -> 75\n"
                                 "\n"
                                 "2026-12-17 04:24:22  BR0\n"
                                 "GT 003 BLUESY  first\n";
    // Four ways to name the history without the card: no PATH (the store holds one card), the
    // card's folder of snapshots, its oldest snapshot's folder, and the newest snapshot's effects
    // file. Each gives the same output, since the delay change lives only on the card.
    for (const std::vector<std::string>& path : std::vector<std::vector<std::string>> {
             {}, {snapshots}, {snapshots + "/" + stamps[0]}, {snapshots + "/" + stamps[2] + "/Effects3.br1"}}) {
        SCOPED_TRACE(path.empty() ? "no PATH" : path.front());
        std::vector<std::string> args {"--bank", "GT", "--patch", "3"};
        args.insert(args.end(), path.begin(), path.end());
        const SnapshotOutcome log = Log(args);
        EXPECT_EQ(log.status, kSnapshotOk) << log.err;
        EXPECT_EQ(log.out, expected);
    }

    // Two cards' histories, and none of the cards at hand: which one is meant cannot be guessed.
    const CardFolder other;
    // Taken with the store's own clock; all that matters here is a second card key in the store.
    other.WriteEffects("OTHER");
    ASSERT_EQ(SnapshotStore(Root()).Take(other.EffectsFile(), CardKeyOf(other.EffectsFile(), drives)).outcome,
        TakeOutcome::Saved);
    const SnapshotOutcome log = Log({});
    EXPECT_EQ(log.status, kSnapshotFailed);
    EXPECT_EQ(log.out, "");
    EXPECT_EQ(log.err,
        "sheetlark-snapshot: no Micro BR card found; the store keeps the histories of 2 cards: give a card, or one "
        "of its snapshots as --list prints them, as PATH\n");
}

// LN changes only in the 04:25:22 snapshot, so the 04:26:22 swap and the card itself add nothing
// to the LN history; the oldest snapshot lists all ten LN patches as first.
TEST_F(HistoryCommandTest, BankShowsRenamesAndSwapsAndOnlySnapshotsWhereItChanged)
{
    const SnapshotOutcome log = Log({"--bank=ln", card.Folder().string()});
    EXPECT_EQ(log.status, kSnapshotOk) << log.err;
    std::string expected = "2026-12-17 04:25:22  BR0\n"
                           "LN 001 MASTER 2  renamed\n"
                           "  Name: MASTER 1 -> MASTER 2\n"
                           "\n"
                           "2026-12-17 04:24:22  BR0\n";
    const char* names[]
        = {"MASTER 1", "LOUD", "GENTLE", "POP MIX", "ROCK MIX", "ACOUSTIC", "DANCE", "SPOKEN", "BRIGHT", "WIDE"};
    // Builds the three-digit numbers: n = 3 gives "LN 003", while n = 10 takes one zero and gives
    // "LN 010".
    for (int n = 1; n <= 10; ++n)
        expected += "LN " + std::string(n < 10 ? "00" : "0") + std::to_string(n) + " " + names[n - 1] + "  first\n";
    EXPECT_EQ(log.out, expected);

    // A swap shows as one line per patch, each naming the other, under the snapshot where it
    // happened.
    const SnapshotOutcome guitar = Log({"--bank", "GT", card.EffectsFile()});
    EXPECT_NE(guitar.out.find("\n\n2026-12-17 04:26:22  BR0\n"
                              "GT 001 CRUNCHY  swapped with GT 002\n"
                              "GT 002 CLEAN  swapped with GT 001\n"
                              "\n2026-12-17 04:25:22  BR0\n"),
        std::string::npos)
        << guitar.out;
}

// With the card equal to the newest snapshot there is no card version, and that snapshot holds no
// GT 003 change, so the log starts at 04:25:22.
TEST_F(HistoryCommandTest, CardLikeTheNewestSnapshotHasNoCardNow)
{
    WriteFile(card.EffectsFile(), ReadBytes(dir.Path() / "store" / CardKey() / stamps.back() / "Effects3.br1"));
    const SnapshotOutcome log = Log({"--bank", "GT", "--patch", "3", card.EffectsFile()});
    EXPECT_TRUE(log.out.starts_with("2026-12-17 04:25:22  BR0\n")) << log.out;
}

// Every GT patch gets an entry, 80 in all. Versions run newest first: the card's version has a
// null snapshot and the command clock's time, 3600 seconds on; older ones carry their snapshot
// folder name.
TEST_F(HistoryCommandTest, JsonGivesEveryVersionNewestFirst)
{
    const SnapshotOutcome log = Log({"--format", "json", "--bank", "GT", card.EffectsFile()});
    ASSERT_EQ(log.status, kSnapshotOk) << log.err;
    const nlohmann::json document = nlohmann::json::parse(log.out);
    EXPECT_EQ(document["format"], "sheetlark-history");
    EXPECT_EQ(document["version"], 1);
    ASSERT_EQ(document["patches"].size(), 80U);

    const nlohmann::json& gt3 = document["patches"][2];
    EXPECT_EQ(gt3["bank"], "GT");
    EXPECT_EQ(gt3["number"], 3);
    ASSERT_EQ(gt3["versions"].size(), 3U);
    const nlohmann::json& now = gt3["versions"][0];
    EXPECT_EQ(now["taken"], UtcText(FixedTime(3600)));
    EXPECT_TRUE(now["snapshot"].is_null());
    EXPECT_EQ(now["kind"], "changed");
    EXPECT_EQ(now["name"], "BLUESY");
    EXPECT_FALSE(now.contains("from"));
    EXPECT_EQ(now["changes"][0],
        (nlohmann::json {{"block", "Delay"}, {"parameter", nullptr}, {"old", "Single"}, {"new", "Tap"}}));
    EXPECT_EQ(gt3["versions"][1]["snapshot"], stamps[1]);
    EXPECT_EQ(gt3["versions"][1]["taken"], UtcText(FixedTime(60)));
    EXPECT_EQ(gt3["versions"][2]["kind"], "first");
    EXPECT_EQ(gt3["versions"][2]["changes"], nlohmann::json::array());

    // GT 001's newest version is the 04:26:22 swap, since the card left GT 001 as it was then;
    // from names GT 002, where this record sat before.
    const nlohmann::json& swapped = document["patches"][0]["versions"][0];
    EXPECT_EQ(swapped["kind"], "moved");
    EXPECT_EQ(swapped["from"], (nlohmann::json {{"bank", "GT"}, {"number", 2}}));
    EXPECT_EQ(swapped["to"], (nlohmann::json {{"bank", "GT"}, {"number", 2}}));

    const SnapshotOutcome ln = Log({"--format=json", "--bank", "LN", "--patch", "1", card.EffectsFile()});
    // A rename is a change with no block and the parameter Name.
    const nlohmann::json renamed = nlohmann::json::parse(ln.out)["patches"][0]["versions"][0];
    EXPECT_EQ(renamed["kind"], "renamed");
    EXPECT_EQ(renamed["changes"],
        nlohmann::json::array({{{"block", nullptr}, {"parameter", "Name"}, {"old", "MASTER 1"}, {"new", "MASTER 2"}}}));
}

// A FIFO in place of a kept effects file: the store's reader refuses it without blocking.
TEST_F(HistoryCommandTest, UnreadableSnapshotIsTroubleAndTheRestIsShown)
{
    // The middle snapshot's file becomes a FIFO, so that one snapshot cannot be read while the
    // others can.
    const fs::path broken = dir.Path() / "store" / CardKey() / stamps[1] / "Effects3.br1";
    fs::remove(broken);
    ASSERT_EQ(::mkfifo(broken.c_str(), 0600), 0);
    // The status reports the trouble while out still holds every version that could be read.
    const SnapshotOutcome log = Log({"--bank", "GT", "--patch", "3", card.EffectsFile()});
    EXPECT_EQ(log.status, kSnapshotFailed);
    EXPECT_EQ(log.err,
        "sheetlark-snapshot: snapshot " + stamps[1] + " left out: cannot read '" + broken.string()
            + "': not a regular file\n");
    // The snapshot after the one left out holds GT 003's change.
    EXPECT_EQ(log.out,
        "Card now  BR0\n"
        "GT 003 BLUESY  changed\n"
        "  Delay: Single -> Tap\n"
        "  Delay Time: 320 ms -> 480 ms\n"
        "\n"
        "2026-12-17 04:26:22  BR0\n"
        "GT 003 BLUESY  changed\n"
        "  Preamp Volume: 70 -> 75\n"
        "\n"
        "2026-12-17 04:24:22  BR0\n"
        "GT 003 BLUESY  first\n");
}

TEST_F(HistoryCommandTest, CardOfTheWrongSizeIsLeftOut)
{
    // 100 bytes is not an effects file, so the card's version is dropped with a message and the
    // log starts at the newest snapshot holding a GT 003 change.
    WriteFile(card.EffectsFile(), Bytes(100));
    const SnapshotOutcome log = Log({"--bank", "GT", "--patch", "3", card.EffectsFile()});
    EXPECT_EQ(log.status, kSnapshotFailed);
    EXPECT_EQ(log.err, "sheetlark-snapshot: the card left out: holds 100 bytes; an effects file holds 33418\n");
    EXPECT_TRUE(log.out.starts_with("2026-12-17 04:25:22  BR0\n")) << log.out;
}

TEST_F(HistoryCommandTest, CardWithoutSnapshotsSaysSo)
{
    // The second --root names a folder with no snapshots: the card alone is listed, as first, the
    // note goes to err and the status stays OK.
    const SnapshotOutcome log = Log({"--root", (dir.Path() / "empty").string(), "--bank", "MTK", card.EffectsFile()});
    EXPECT_EQ(log.status, kSnapshotOk);
    EXPECT_TRUE(log.out.starts_with("Card now  BR0\nMTK 001 WIDE  first\n")) << log.out;
    EXPECT_EQ(
        log.err, "sheetlark-snapshot: no snapshot of 'BR0' is kept in '" + (dir.Path() / "empty").string() + "' yet\n");
}

TEST_F(HistoryCommandTest, MissingCardIsTrouble)
{
    // A PATH that does not exist fails before anything is written to out.
    const SnapshotOutcome log = Log({(dir.Path() / "nowhere").string()});
    EXPECT_EQ(log.status, kSnapshotFailed);
    EXPECT_EQ(log.out, "");
    EXPECT_EQ(log.err,
        "sheetlark-snapshot: cannot read '" + (dir.Path() / "nowhere").string() + "': No such file or directory\n");
}

// One bad command line: name titles the test, args follow "log", and problem is the first line
// expected on err.
struct UsageCase {
    const char* name;
    std::vector<std::string> args;
    std::string problem;
};

const UsageCase kUsageCases[] = {
    {"PatchWithoutBank", {"--patch", "3"}, "--patch needs --bank"},
    {"PatchBeyondTheBank", {"--bank", "LN", "--patch", "11"}, "bank LN has patches 1 to 10"},
    {"UnknownBank", {"--bank", "XX"}, "--bank takes GT, MC, LN, EX or MTK"},
    {"PatchZero", {"--bank", "GT", "--patch", "0"}, "--patch takes a patch number from 1"},
    {"OtherFormat", {"--format", "csv"}, "--format takes text or json"},
    {"FormatMissing", {"--format"}, "--format takes text or json"},
    {"RootEmpty", {"--root="}, "--root needs a folder"},
    {"TwoPaths", {"a", "b"}, "more than one PATH given"},
    {"UnknownOption", {"--list"}, "unknown option '--list'"},
};

class HistoryUsageTest : public ::testing::TestWithParam<UsageCase> { };

TEST_P(HistoryUsageTest, IsBadUsage)
{
    std::vector<std::string_view> args {"log"};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    FakeDrives drives;
    // The environment lookup answers "/nonexistent" for every name, so each case must fail on its
    // arguments alone.
    SnapshotSystem system {[](const char*) { return std::optional<std::string>("/nonexistent"); }, drives};
    const SnapshotOutcome outcome = RunSnapshotCommand(args, system);
    EXPECT_EQ(outcome.status, kSnapshotBadUsage);
    EXPECT_EQ(outcome.out, "");
    // Bad usage prints the problem, then the usage line, and nothing on out.
    EXPECT_EQ(outcome.err,
        "sheetlark-snapshot: " + GetParam().problem
            + "\nusage: sheetlark-snapshot log [--root DIR] [--bank B [--patch N]] [--format text|json] [PATH]\n");
}

// Each instance is named by its case's name, so names must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, HistoryUsageTest, ::testing::ValuesIn(kUsageCases),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(HistoryCommandHelp, NamesEveryOption)
{
    const std::vector<std::string_view> args {"log", "--help"};
    FakeDrives drives;
    SnapshotSystem system {[](const char*) { return std::optional<std::string>(); }, drives};
    const SnapshotOutcome outcome = RunSnapshotCommand(args, system);
    EXPECT_EQ(outcome.status, kSnapshotOk);
    // Help must mention each option, PATH and the "Card now" heading.
    for (const char* option : {"--root", "--bank", "--patch", "--format", "PATH", "Card now"})
        EXPECT_NE(outcome.out.find(option), std::string::npos) << option;
}

} // namespace
} // namespace sheetlark
