// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/StoreHistory.h"

#include <cerrno>
#include <map>

#include <gtest/gtest.h>

#include "tests/archive/ArchiveFixtures.h"

namespace sheetlark {
namespace {

namespace fs = std::filesystem;
using namespace testing;

// The patch position the history is read for; Names reads slot 0 of the result.
constexpr PatchPosition kGt1 {0, 1};

class StoreHistoryTest : public ::testing::Test {
protected:
    // A store whose clock reads FixedTime(secondsLater), so each take gets a known time.
    SnapshotStore StoreAt(int secondsLater) const
    {
        return SnapshotStore(Root(), StoreSeams {[secondsLater] { return FixedTime(secondsLater); }});
    }
    // A folder inside the temporary one that is not created here; NoStoreYetIsAnEmptyHistory reads
    // it before any take.
    fs::path Root() const { return store.Path() / "snapshots"; }

    // Takes a snapshot of the card holding a first guitar patch of this name, secondsLater after the
    // fixed time; returns the snapshot's folder.
    fs::path Take(std::string_view patchName, int secondsLater) const
    {
        // The card is rewritten before each take, so consecutive takes differ by patch name.
        card.WriteEffects(patchName);
        const TakeResult taken = StoreAt(secondsLater).Take(card.EffectsFile(), "MICRO_BR");
        EXPECT_EQ(taken.outcome, TakeOutcome::Saved) << taken.error;
        return taken.folder;
    }

    // The history clock reads FixedTime(3600), later than every take, and the same reader serves
    // both file seams; a cardFile, when given, is read as the card's current file.
    StoreHistory Read(std::optional<std::string> cardFile = {}, FileReader read = ReadWholeRegularFile) const
    {
        const HistorySeams seams {[] { return FixedTime(3600); }, read, read};
        return ReadStoreHistory(SnapshotStore(Root()), {"MICRO_BR", kGt1, std::move(cardFile)}, seams);
    }

    // Names of every version of the first patch slot, in history order.
    static std::vector<std::string> Names(const StoreHistory& read)
    {
        std::vector<std::string> names;
        for (const PatchVersion& version : read.history.patchSlots.at(0).versions)
            names.push_back(version.name);
        return names;
    }

    CardFolder card;
    TempDir store;
};

TEST_F(StoreHistoryTest, SnapshotsComeOldestFirstWithTheirTimesLabelsAndCardFolders)
{
    const fs::path first = Take("CLEAN", 0);
    const fs::path second = Take("LEAD", 60);
    const fs::path third = Take("SOLO", 120);

    const StoreHistory read = Read();
    EXPECT_EQ(read.error, "");
    // One state per snapshot, each labelled with its snapshot folder's name.
    ASSERT_EQ(read.history.states.size(), 3U);
    EXPECT_EQ(read.history.states[0].label, first.filename().string());
    EXPECT_EQ(read.history.states[2].label, third.filename().string());
    EXPECT_EQ(read.history.states[1].taken, FixedTime(60));
    EXPECT_EQ(read.cardFolders, (std::vector<std::string> {"BR0", "BR0", "BR0"}));
    EXPECT_EQ(Names(read), (std::vector<std::string> {"CLEAN", "LEAD", "SOLO"}));
    // The second version keeps the patch and changes its name, so it counts as renamed.
    EXPECT_EQ(read.history.patchSlots[0].versions[1].kind, VersionKind::Renamed);
    EXPECT_TRUE(read.history.skipped.empty());
}

// A folder name spells the local time, which a change of time zone can move backwards.
TEST_F(StoreHistoryTest, OrderIsTheTrueTimeNotTheFolderName)
{
    const fs::path early = Take("CLEAN", 0);
    const fs::path late = Take("LEAD", 60);
    // The early folder now has a name that sorts after the late one's, yet its recorded time still
    // puts it first.
    fs::rename(early, early.parent_path() / "2026-12-31_23-59-59");
    const StoreHistory read = Read();
    EXPECT_EQ(read.history.states.at(0).label, "2026-12-31_23-59-59");
    EXPECT_EQ(read.history.states.at(1).label, late.filename().string());
    EXPECT_EQ(Names(read), (std::vector<std::string> {"CLEAN", "LEAD"}));
}

TEST_F(StoreHistoryTest, CardThatDiffersFromTheNewestSnapshotComesLastUnlabelled)
{
    Take("CLEAN", 0);
    card.WriteEffects("NOW");
    // The card's file differs from the only snapshot, so it becomes a second state, timed by the
    // history clock.
    const StoreHistory read = Read(card.EffectsFile());
    EXPECT_EQ(read.error, "");
    ASSERT_EQ(read.history.states.size(), 2U);
    EXPECT_EQ(read.history.states[1].label, "");
    EXPECT_EQ(read.history.states[1].taken, FixedTime(3600));
    EXPECT_EQ(read.cardFolders.at(1), "BR0");
    EXPECT_EQ(Names(read), (std::vector<std::string> {"CLEAN", "NOW"}));
}

TEST_F(StoreHistoryTest, CardLikeTheNewestSnapshotAddsNothing)
{
    // The card still holds LEAD, as the last take left it, so reading it adds no state.
    Take("CLEAN", 0);
    Take("LEAD", 60);
    const StoreHistory read = Read(card.EffectsFile());
    EXPECT_EQ(read.history.states.size(), 2U);
    EXPECT_EQ(read.cardFolders.size(), 2U);
}

TEST_F(StoreHistoryTest, CardWithoutSnapshotsIsItsOwnFirstVersion)
{
    // No snapshot exists, so the card's file is state 0 and gives its patch's first version.
    const StoreHistory read = Read(card.EffectsFile());
    EXPECT_EQ(read.error, "");
    ASSERT_EQ(read.history.states.size(), 1U);
    EXPECT_EQ(read.history.patchSlots.at(0).versions.at(0).kind, VersionKind::First);
}

TEST_F(StoreHistoryTest, MissingCardIsAnErrorBesideTheSnapshotsHistory)
{
    Take("CLEAN", 0);
    // The error names the card file, and the snapshot alone still makes up the history.
    const StoreHistory read = Read((card.Folder() / "gone.br1").string());
    EXPECT_EQ(read.error, "cannot read '" + (card.Folder() / "gone.br1").string() + "': No such file or directory");
    EXPECT_EQ(read.history.states.size(), 1U);
}

TEST_F(StoreHistoryTest, CardOfTheWrongSizeIsASkippedState)
{
    Take("CLEAN", 0);
    // A card file of 1000 zero bytes: it is state 1, after the one snapshot, and is skipped
    // unlabelled, with the size as the reason.
    WriteFile(card.EffectsFile(), Bytes(1000));
    const StoreHistory read = Read(card.EffectsFile());
    ASSERT_EQ(read.history.skipped.size(), 1U);
    EXPECT_EQ(read.history.skipped[0].state, 1U);
    EXPECT_EQ(read.history.skipped[0].label, "");
    EXPECT_EQ(read.history.skipped[0].reason, "holds 1000 bytes; an effects file holds 33418");
}

TEST_F(StoreHistoryTest, UnreadableSnapshotIsSkippedWithTheReason)
{
    Take("CLEAN", 0);
    const fs::path broken = Take("LEAD", 60);
    Take("SOLO", 120);
    const std::string brokenFile = (broken / "Effects3.br1").string();
    // The injected reader fails with EIO for one snapshot's effects file and reads every other
    // file normally.
    const StoreHistory read = Read({}, [&](const std::string& path) {
        return path == brokenFile ? WholeFile {EIO, {}} : ReadWholeRegularFile(path);
    });
    EXPECT_EQ(read.error, "");
    ASSERT_EQ(read.history.skipped.size(), 1U);
    EXPECT_EQ(read.history.skipped[0].state, 1U);
    EXPECT_EQ(read.history.skipped[0].reason, "cannot read '" + brokenFile + "': Input/output error");
    // The skipped state drops out of the patch's versions.
    EXPECT_EQ(Names(read), (std::vector<std::string> {"CLEAN", "SOLO"}));
}

TEST_F(StoreHistoryTest, SnapshotWithoutAnEffectsFileIsSkipped)
{
    const fs::path emptied = Take("CLEAN", 0);
    fs::remove(emptied / "Effects3.br1");
    const StoreHistory read = Read();
    ASSERT_EQ(read.history.skipped.size(), 1U);
    EXPECT_EQ(read.history.skipped[0].reason, "no Effects3.br1 in '" + emptied.string() + "'");
}

// FAT cards spell their names in capitals, and a snapshot keeps the name it was taken under.
TEST_F(StoreHistoryTest, EffectsFileInCapitalsIsRead)
{
    const fs::path taken = Take("CLEAN", 0);
    // Renamed to capitals, as a FAT card writes it; the history must still find it.
    fs::rename(taken / "Effects3.br1", taken / "EFFECTS3.BR1");
    EXPECT_EQ(Names(Read()), std::vector<std::string> {"CLEAN"});
}

TEST_F(StoreHistoryTest, EachFileIsReadOnce)
{
    Take("CLEAN", 0);
    Take("LEAD", 60);
    card.WriteEffects("NOW");
    std::map<std::string, int> reads;
    // Every read from both seams goes through this counter: two snapshots and the card give three
    // paths, each read once.
    const StoreHistory read = Read(card.EffectsFile(), [&](const std::string& path) {
        ++reads[path];
        return ReadWholeRegularFile(path);
    });
    EXPECT_EQ(read.history.states.size(), 3U);
    EXPECT_EQ(reads.size(), 3U);
    for (const auto& [path, count] : reads)
        EXPECT_EQ(count, 1) << path;
}

TEST_F(StoreHistoryTest, OtherCardsSnapshotsAreNotPartOfTheHistory)
{
    Take("CLEAN", 0);
    card.WriteEffects("OTHER");
    // This snapshot is taken under another card's name, so a history read for MICRO_BR leaves it
    // out.
    ASSERT_EQ(StoreAt(30).Take(card.EffectsFile(), "BR1").outcome, TakeOutcome::Saved);
    EXPECT_EQ(Names(Read()), std::vector<std::string> {"CLEAN"});
}

TEST_F(StoreHistoryTest, NoStoreYetIsAnEmptyHistory)
{
    // Root() was never created: the result has no error and no states, yet slot 0 exists with no
    // versions.
    const StoreHistory read = Read();
    EXPECT_EQ(read.error, "");
    EXPECT_TRUE(read.history.states.empty());
    EXPECT_TRUE(read.history.patchSlots.at(0).versions.empty());
}

} // namespace
} // namespace sheetlark
