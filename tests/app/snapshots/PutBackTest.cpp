// SPDX-License-Identifier: GPL-3.0-or-later
// File > Put Snapshot Back on the Card, through the window's objects. The window's temporary folder is
// the drive "MYCARD"; the user's answers come from the recording notice. Writing whole or not at all,
// a full or read-only card and a write cut off are held by the restore's own tests and the FAT image's.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include <QAction>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "app/cards/CardLocator.h"
#include "app/snapshots/SnapshotCommands.h"
#include "app/snapshots/SnapshotService.h"
#include "archive/SnapshotOrigin.h"
#include "archive/SnapshotStore.h"
#include "tests/app/WindowFixture.h"
#include "tests/archive/ArchiveFixtures.h"

namespace sheetlark::testing {
namespace {

namespace fs = std::filesystem;

// Fixture whose card file, after SetUp, differs from the only snapshot in the store in exactly two
// patches. That snapshot holds `kept`; the card and the window hold `now`, and the card is opened
// after the change is written.
class PutBackTest : public WindowTest {
protected:
    // The card as the snapshot keeps it, then changed in two patches by the recorder and shown so.
    void SetUp() override
    {
        WindowTest::SetUp();
        // Writes the effects and song files under the temporary folder, the drive MYCARD, and
        // returns the effects file's path, which `card` keeps.
        card = WriteEffectsFolder(temp.Path() / "ROLAND/BR0", kept, "LARKSONG");
        CardLocator cards(*drives);
        // The snapshot is taken from the unchanged card under the identity the locator gives, so
        // it becomes the one the picker offers for this card.
        const TakeResult taken
            = SnapshotStore(doubles.snapshotRoot).Take(card.string(), cards.cardIdentityOf(card.string()));
        // ASSERT rather than EXPECT: without a saved snapshot nothing below has anything to put
        // back, and the store's error is printed.
        ASSERT_EQ(taken.outcome, TakeOutcome::Saved) << taken.error;
        snapshot = taken.folder;
        // These two edits give the "2 patches will change" of the question: GT patch 2 gets a new
        // name and one word of MC patch 4 is set.
        SetName(now[kGT][1], "CHANGED");
        SetWord(now[kMC][3], 14, 60);
        // Only the card is rewritten; the snapshot folder still holds the bytes of `kept`.
        WriteEffectsFolder(card.parent_path(), now, "LARKSONG");
        // Opening after the rewrite makes the shown state equal the card's file; a refusal case
        // relies on this and changes the file again later.
        OpenAccepting(card);
    }

    // Put Snapshot Back, and the snapshot the list offers chosen.
    void PutBackOffered()
    {
        // The action opens the picker dialog rather than writing at once; the write only starts
        // from the button clicked below.
        WindowAction(*window, "ActionPutSnapshotBack").trigger();
        auto* picker = window->findChild<QDialog*>(QStringLiteral("PutBackPicker"));
        ASSERT_NE(picker, nullptr);
        ASSERT_TRUE(picker->isVisible());
        auto* list = picker->findChild<QTreeWidget*>(QStringLiteral("SnapshotList"));
        // The picker preselects a row, and its UserRole data is the full path of that snapshot's
        // effects file.
        ASSERT_NE(list->currentItem(), nullptr);
        EXPECT_EQ(list->currentItem()->data(0, Qt::UserRole).toString(),
            QString::fromStdString((snapshot / "Effects3.br1").string()))
            << "the card's newest snapshot is offered";
        // The click leads to the recording notice's question, answered with whatever
        // `notice.answer` holds at that moment.
        QTest::mouseClick(picker->findChild<QPushButton*>(QStringLiteral("OpenSnapshotButton")), Qt::LeftButton);
    }

    // Reads the store afresh on each call; 1 means only the snapshot from SetUp exists.
    std::size_t SnapshotsKept() const { return SnapshotStore(doubles.snapshotRoot).List().snapshots.size(); }

    // What the snapshot holds; never changed, so it is the expected state after a put back.
    const PatchBanks kept = SampleCardBanks();
    // Changed in SetUp and again by the refusal cases before being written to the card.
    PatchBanks now = SampleCardBanks();
    fs::path card;
    fs::path snapshot;
};

TEST_F(PutBackTest, CancelWritesNothingAndPutBackWritesTheSnapshotKeepsTheEarlierStateAndShowsTheCard)
{
    // The song file is read before any put back, to show later that only the effects file is
    // written.
    const Bytes song = ReadBytes(card.parent_path() / "SONGINF2.BR0");
    const Bytes changed = ReadBytes(card);

    // `notice.answer` is not yet true here, so the question is answered as Cancel.
    PutBackOffered();
    ASSERT_EQ(notice.questions.size(), 1U);
    // With one snapshot in the store, entry 0 is the one offered, and its stamp is formatted as
    // the question shows it.
    const QString taken = SnapshotTimeText(SnapshotStore(doubles.snapshotRoot).List().snapshots[0].stamp);
    EXPECT_EQ(notice.questions[0],
        "Put the snapshot of " + taken + " (MYCARD) back on the card MYCARD ("
            + QString::fromStdString(temp.Path().string())
            + ")?\n\n2 patches will change. What it holds now is kept as a snapshot first, so that this can be "
              "undone. Only the effects file is written; the songs stay as they are.");
    EXPECT_EQ(ReadBytes(card), changed) << "Cancel wrote the card";
    EXPECT_EQ(SnapshotsKept(), 1U) << "Cancel kept a snapshot";

    // Same picker path a second time, now answered yes.
    notice.answer = true;
    PutBackOffered();
    // QTRY_VERIFY polls, so the message bar may be filled after the write finishes rather than at
    // once.
    QTRY_VERIFY(MessageBarText(*window).startsWith(
        QStringLiteral("The snapshot is back: Effects3.br1 was written, read back")));
    EXPECT_TRUE(notice.warnings.empty()) << notice.warnings.front().toStdString();
    EXPECT_EQ(ReadBytes(card), ReadBytes(snapshot / "Effects3.br1"));
    EXPECT_EQ(ReadBytes(card.parent_path() / "SONGINF2.BR0"), song) << "the song file is the songs'";
    // The list is newest first, so entry 0 is the snapshot of the changed state kept just before
    // writing, and entry 1 is SetUp's.
    const SnapshotList listed = SnapshotStore(doubles.snapshotRoot).List();
    ASSERT_EQ(listed.snapshots.size(), 2U);
    EXPECT_EQ(ReadBytes(listed.snapshots[0].folder / "Effects3.br1"), changed) << "the earlier state is kept";
    EXPECT_TRUE(MessageBarText(*window).endsWith("What it held before is kept in the snapshot "
        + QString::fromStdString(listed.snapshots[0].folder.string()) + "; put that one back to undo this."))
        << MessageBarText(*window).toStdString();
    // Row 1 is GT patch 2, the one renamed to CHANGED; after the put back the pane must show its
    // kept name, not what was opened.
    ClickRow(List(kGT), 1);
    EXPECT_EQ(Pane(), ExpectedSheet(kept, kGT, 2, card, "LARKSONG")) << "the card was not read again";
}

// Each refusal comes before the question and before anything is kept or written.
struct Refusal {
    // Gives both the test's name and what PrintTo shows.
    const char* fault;
    // Changes the card, the snapshot or the banks after SetUp and before Put Back is chosen.
    void (*arrange)(const fs::path& card, const fs::path& snapshot, PatchBanks& now);
    // Text the single warning must contain.
    const char* says;
};

// One case per refusal: the card rewritten after it was shown, and a snapshot or card file of the
// wrong size, whose byte count the warning names.
const Refusal kRefusals[] = {
    {"CardChangedSinceShown",
        [](const fs::path& card, const fs::path&, PatchBanks& now) {
            SetName(now[kLN][0], "LATER");
            WriteEffectsFolder(card.parent_path(), now, "LARKSONG");
        },
        "The card's effects file changed since it was shown"},
    {"SnapshotCutShort",
        [](const fs::path&, const fs::path& snapshot, PatchBanks&) {
            // 1000 zero bytes: the size named in the warning, not the content, is what is checked.
            WriteFile(snapshot / "Effects3.br1", Bytes(1000, 0));
        },
        "1000"},
    {"CardFileCutShort", [](const fs::path& card, const fs::path&, PatchBanks&) { WriteFile(card, Bytes(2000, 0)); },
        "2000"},
};

// Lets gtest print a case by its fault name instead of the struct's raw bytes.
void PrintTo(const Refusal& refusal, std::ostream* out)
{
    *out << refusal.fault;
}

class PutBackRefusalTest : public PutBackTest, public ::testing::WithParamInterface<Refusal> { };

TEST_P(PutBackRefusalTest, ComesBeforeTheQuestionAndWritesNothing)
{
    // Runs after SetUp has opened the card, so in the first case the file changes after it was
    // shown.
    GetParam().arrange(card, snapshot, now);
    // Taken after `arrange`, so a shortened card file is compared with itself and any write would
    // show.
    const Bytes before = ReadBytes(card);
    // Yes is set so that only the refusal can stop the write.
    notice.answer = true;
    PutBackOffered();
    // No question means the refusal came before the user was asked.
    EXPECT_TRUE(notice.questions.empty());
    ASSERT_EQ(notice.warnings.size(), 1U);
    EXPECT_TRUE(notice.warnings[0].contains(QString::fromUtf8(GetParam().says))) << notice.warnings[0].toStdString();
    EXPECT_EQ(ReadBytes(card), before);
    // Still only SetUp's snapshot: the card's present state was not kept either.
    EXPECT_EQ(SnapshotsKept(), 1U);
}

// The fault string becomes the test's name suffix, so it must keep to letters and digits as gtest
// requires.
INSTANTIATE_TEST_SUITE_P(Faults, PutBackRefusalTest, ::testing::ValuesIn(kRefusals),
    [](const ::testing::TestParamInfo<Refusal>& refusal) { return std::string(refusal.param.fault); });

TEST_F(PutBackTest, WhenTheEarlierStateCannotBeKeptTheCardStaysAsItWasAndTheUserLearnsWhy)
{
    // The store's folder for the card is taken by a file: the card's present state cannot be kept.
    const fs::path aside = temp.Path() / "aside";
    // Moves the card's folder in the store aside with the snapshot in it.
    fs::rename(snapshot.parent_path(), aside);
    // A 10-byte file now sits where that folder was, so the card's present state cannot be kept
    // there.
    WriteFile(snapshot.parent_path(), Bytes(10, 0));
    const Bytes before = ReadBytes(card);
    notice.answer = true;
    auto* commands = window->findChild<SnapshotCommands*>(QStringLiteral("SnapshotCommands"));
    ASSERT_NE(commands, nullptr);
    // Calls putBack with the moved snapshot's path directly, skipping the picker.
    commands->putBack(QString::fromStdString((aside / snapshot.filename() / "Effects3.br1").string()));
    // The question is still asked; the failure to keep comes after the yes, and the card must stay
    // as it was.
    ASSERT_EQ(notice.questions.size(), 1U);
    QTRY_COMPARE(notice.warnings.size(), 1U);
    EXPECT_TRUE(notice.warnings[0].contains(QStringLiteral("nothing was written"))) << notice.warnings[0].toStdString();
    EXPECT_EQ(ReadBytes(card), before);
    // An empty message bar: no success was announced.
    EXPECT_EQ(MessageBarText(*window), "");
}

TEST_F(PutBackTest, IsOfferedForACardOrCopyButNotForASnapshot)
{
    QAction& putBack = WindowAction(*window, "ActionPutSnapshotBack");
    // Enabled because SetUp opened a file on the card.
    EXPECT_TRUE(putBack.isEnabled());
    // Opening the snapshot's own effects file must disable the action.
    OpenAccepting(snapshot / "Effects3.br1");
    EXPECT_FALSE(putBack.isEnabled()) << "a snapshot is no card to write";
}

} // namespace
} // namespace sheetlark::testing
