// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/CardRestore.h"

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

#include "device/EffectsFile.h"
#include "tests/archive/ArchiveFixtures.h"

namespace sheetlark {
namespace {

namespace fs = std::filesystem;
using namespace testing;

const CardIdentity kCard {"MICRO_BR 6C75-95FF", "6C75-95FF", {}};

class CardRestoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        card.WriteEffects("OLDER");
        const TakeResult older = Store(0).Take(card.EffectsFile(), kCard);
        ASSERT_EQ(older.outcome, TakeOutcome::Saved) << older.error;
        snapshot = older.folder;
        card.WriteEffects("NEWER");
    }
    SnapshotStore Store(int secondsLater) const
    {
        return SnapshotStore(store.Path(), StoreSeams {[secondsLater] { return FixedTime(secondsLater); }});
    }
    // A write that records what was asked and then does what failWith says: 0 writes for real.
    RestoreSeams Seams(int failWith = 0)
    {
        RestoreSeams seams;
        seams.write = [this, failWith](const std::string& path, std::string_view bytes) {
            writes.push_back(path);
            snapshotsWhenWritten = Store(9).ListOf(kCard.key).snapshots.size();
            if (failWith != 0)
                return AtomicWriteResult {false, std::strerror(failWith), failWith};
            return WriteFileAtomically(path, bytes);
        };
        return seams;
    }

    CardFolder card;
    TempDir store;
    fs::path snapshot;
    std::vector<std::string> writes;
    std::size_t snapshotsWhenWritten = 0;
};

TEST_F(CardRestoreTest, KeepsThePresentStateFirstThenWritesOnlyTheSnapshotsEffectsFile)
{
    const Bytes song = ReadBytes(card.SongFile());
    WriteFile(card.SongFile(), SongFileBytes("OTHERSONG"));
    const RestorePlan plan = PlanRestore(snapshot.string(), card.EffectsFile());
    ASSERT_TRUE(plan.Ready()) << plan.error;
    EXPECT_EQ(plan.snapshotFile, (snapshot / "Effects3.br1").string());
    EXPECT_FALSE(plan.ChangesNothing());

    const RestoreResult result = CarryOutRestore(Store(1), plan, kCard, Seams());
    ASSERT_TRUE(result.restored) << result.error;
    EXPECT_EQ(writes, std::vector<std::string> {card.EffectsFile()});
    EXPECT_EQ(snapshotsWhenWritten, 2u) << "the present state was not kept before the write";
    EXPECT_EQ(result.bytesWritten, effects_layout::kFileSize);
    EXPECT_TRUE(result.earlierStateTakenNow);
    EXPECT_EQ(ReadBytes(result.earlierState / "Effects3.br1"), EffectsNamed("NEWER"));
    EXPECT_EQ(ReadBytes(card.EffectsFile()), EffectsNamed("OLDER"));
    EXPECT_EQ(ReadBytes(card.SongFile()), SongFileBytes("OTHERSONG")) << "the song file was touched";
    EXPECT_EQ(EntriesOf(card.Folder()), (std::vector<std::string> {"Effects3.br1", "SONGINF2.BR0"}));
    EXPECT_NE(song, SongFileBytes("OTHERSONG"));

    // Putting back what the card holds already writes nothing and keeps no new snapshot.
    const RestoreResult again
        = CarryOutRestore(Store(2), PlanRestore(snapshot.string(), card.EffectsFile()), kCard, Seams());
    EXPECT_TRUE(again.restored) << again.error;
    EXPECT_EQ(again.bytesWritten, 0u);
    EXPECT_EQ(again.earlierState, fs::path());
    EXPECT_EQ(writes.size(), 1u);
    EXPECT_EQ(Store(3).ListOf(kCard.key).snapshots.size(), 2u);
}

TEST_F(CardRestoreTest, RefusesWhatIsNoEffectsFileAndWritesNothing)
{
    const fs::path shortSnapshot = store.Path() / "short";
    fs::create_directories(shortSnapshot);
    WriteFile(shortSnapshot / "EFFECTS3.BR1", Bytes(1221, 0));
    WriteFile(store.Path() / "long.br1", Bytes(40000, 0));
    fs::create_directories(store.Path() / "empty");
    const struct {
        const char* what;
        std::string snapshot;
        std::string target;
        RestoreProblem problem;
        std::string error;
    } cases[] = {
        {"snapshot of the wrong size", shortSnapshot.string(), card.EffectsFile(), RestoreProblem::WrongSize,
            "cannot put '" + (shortSnapshot / "EFFECTS3.BR1").string()
                + "' back: it holds 1221 bytes, and an effects file holds 33418 bytes"},
        {"card file of the wrong size", snapshot.string(), (store.Path() / "long.br1").string(),
            RestoreProblem::WrongSize,
            "cannot put a snapshot back over '" + (store.Path() / "long.br1").string()
                + "': it holds 40000 bytes, and an effects file holds 33418 bytes"},
        {"folder without an effects file", (store.Path() / "empty").string(), card.EffectsFile(),
            RestoreProblem::Unreadable, "no Effects3.br1 in the snapshot '" + (store.Path() / "empty").string() + "'"},
        {"card file gone", snapshot.string(), (card.Folder() / "Gone.br1").string(), RestoreProblem::Unreadable,
            "cannot read '" + (card.Folder() / "Gone.br1").string() + "': No such file or directory"},
    };
    for (const auto& c : cases) {
        const RestorePlan plan = PlanRestore(c.snapshot, c.target);
        EXPECT_FALSE(plan.Ready()) << c.what;
        EXPECT_EQ(plan.problem, c.problem) << c.what;
        EXPECT_EQ(plan.error, c.error) << c.what;
        const RestoreResult result = CarryOutRestore(Store(1), plan, kCard, Seams());
        EXPECT_FALSE(result.restored) << c.what;
        EXPECT_EQ(result.error, c.error) << c.what;
    }
    EXPECT_TRUE(writes.empty());
    EXPECT_EQ(Store(2).ListOf(kCard.key).snapshots.size(), 1u) << "a refused restore kept a snapshot";
    EXPECT_EQ(ReadBytes(card.EffectsFile()), EffectsNamed("NEWER"));
}

TEST_F(CardRestoreTest, FailedWritesSayWhatHappenedToTheCardInPlainWords)
{
    const struct {
        int error;
        RestoreProblem problem;
        std::string words;
    } cases[] = {
        {ENOSPC, RestoreProblem::CardFull, "the card is full (No space left on device)"},
        {EROFS, RestoreProblem::CardReadOnly,
            "the card cannot be written (Read-only file system); is it locked or mounted read-only?"},
        {ENODEV, RestoreProblem::CardGone, "the card is gone or failing (No such device)"},
        {EIO, RestoreProblem::CardGone, "the card is gone or failing (Input/output error)"},
    };
    const RestorePlan plan = PlanRestore(snapshot.string(), card.EffectsFile());
    for (const auto& c : cases) {
        const RestoreResult result = CarryOutRestore(Store(1), plan, kCard, Seams(c.error));
        EXPECT_FALSE(result.restored);
        EXPECT_EQ(result.problem, c.problem) << c.words;
        EXPECT_EQ(
            result.error, "cannot write '" + card.EffectsFile() + "': " + c.words + "; the card's file is unchanged");
        EXPECT_EQ(ReadBytes(result.earlierState / "Effects3.br1"), EffectsNamed("NEWER")) << c.words;
    }
    RestoreSeams nearlyFull = Seams();
    nearlyFull.freeBytes = [](const std::string&) { return std::optional<std::uint64_t>(32768); };
    const RestoreResult full = CarryOutRestore(Store(2), plan, kCard, nearlyFull);
    EXPECT_EQ(full.problem, RestoreProblem::CardFull);
    EXPECT_EQ(full.error,
        "cannot write '" + card.EffectsFile()
            + "': the card is full (32768 bytes free, and the file needs 33418 bytes); the card's file is unchanged");
    EXPECT_EQ(writes.size(), std::size(cases)) << "a full card was written to";
    EXPECT_EQ(ReadBytes(card.EffectsFile()), EffectsNamed("NEWER"));
}

TEST_F(CardRestoreTest, ACardThatChangedSinceItWasReadOrReadsBackWrongIsReported)
{
    const RestorePlan plan = PlanRestore(snapshot.string(), card.EffectsFile());
    card.WriteEffects("EDITED");
    const RestoreResult changed = CarryOutRestore(Store(1), plan, kCard, Seams());
    EXPECT_EQ(changed.problem, RestoreProblem::CardChanged);
    EXPECT_EQ(changed.error,
        "'" + card.EffectsFile()
            + "' changed since it was read; nothing was written, and the card's earlier state is kept in '"
            + changed.earlierState.string() + "'");
    EXPECT_TRUE(writes.empty());
    EXPECT_EQ(ReadBytes(changed.earlierState / "Effects3.br1"), EffectsNamed("EDITED"));

    RestoreSeams garbled = Seams();
    garbled.readBack = [](const std::string&) { return WholeFile {0, EffectsNamed("GARBLED")}; };
    const RestoreResult readBack
        = CarryOutRestore(Store(2), PlanRestore(snapshot.string(), card.EffectsFile()), kCard, garbled);
    EXPECT_FALSE(readBack.restored);
    EXPECT_EQ(readBack.problem, RestoreProblem::ReadBackDiffers);
    EXPECT_NE(readBack.error.find("reads back other bytes than were written; check the card"), std::string::npos)
        << readBack.error;
}

} // namespace
} // namespace sheetlark
