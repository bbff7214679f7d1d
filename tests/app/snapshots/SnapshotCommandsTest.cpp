// SPDX-License-Identifier: GPL-3.0-or-later
// The snapshot commands of the File menu and the window's reaction to a card that is mounted while
// it runs, with fake drives: the window's temporary folder is the drive "MYCARD", and a Micro BR card
// is added or removed by the test, which then tells the window that the mount table changed.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <QAbstractItemView>
#include <QAction>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "app/cards/CardArrivals.h"
#include "app/compare/ComparisonModel.h"
#include "app/platform/Settings.h"
#include "app/snapshots/SnapshotService.h"
#include "archive/CardIdentity.h"
#include "archive/SnapshotOrigin.h"
#include "sheets/FileSheets.h"
#include "tests/app/WindowFixture.h"
#include "tests/archive/ArchiveFixtures.h"

namespace sheetlark::testing {
namespace {

namespace fs = std::filesystem;

// Turns a filesystem path into the QString the window shows, using Qt's decoding of file names.
QString Native(const fs::path& path)
{
    return QFile::decodeName(path.c_str());
}

// The folder a "Snapshot saved: ..." or "Snapshot unchanged: ..." text names.
fs::path FolderNamedIn(const QString& status)
{
    // Takes everything after the first ": " and turns it back into a path. If the text has no ":
    // ", indexOf gives -1 and the text from its second character on is used.
    return QFile::encodeName(status.mid(status.indexOf(QStringLiteral(": ")) + 2)).toStdString();
}

// Fixture in which MYCARD is the temporary folder; each test mounts a card itself and then calls
// lookForNewCard so the window sees the mount.
class SnapshotCommandsTest : public WindowTest {
protected:
    // Opens the effects file of a folder on MYCARD.
    fs::path OpenCardFile()
    {
        // The folder sits on MYCARD, with the song LARKSONG, so the window names that drive.
        const fs::path file = WriteEffectsFolder(temp.Path() / "ROLAND/BR0", banks, "LARKSONG");
        OpenAccepting(file);
        return file;
    }

    void Trigger(const char* action) { WindowAction(*window, action).trigger(); }

    // A Micro BR card mounted at media/card in the temporary folder, with its effects file.
    fs::path InsertCard()
    {
        // The files are written before the drive is added, so the card holds its effects file when
        // it first appears.
        const fs::path mountPoint = temp.Path() / "media/card";
        WriteEffectsFolder(mountPoint / "ROLAND/BR0", banks, "CARDSONG");
        MountCard(mountPoint);
        return mountPoint;
    }

    void MountCard(const fs::path& mountPoint)
    {
        // The label and serial given here are the card's identity; the store names its folder
        // after them, as in "MICRO_BR 6C75-95FF".
        drives->AddDrive({mountPoint.string(), "MICRO_BR", true, true, kSerial});
    }

    // Serial of the drive that MountCard adds.
    static constexpr const char* kSerial = "6C75-95FF";

    // The folder of the window's store that keeps the snapshots of the card (or copy) file belongs to.
    fs::path CardSnapshots(const fs::path& file) const { return root / CardKeyOf(file.string(), *drives); }

    // The window's snapshot store.
    const fs::path root = doubles.snapshotRoot;
    // The same banks are used for the MYCARD file and for each inserted card.
    const PatchBanks banks = SampleCardBanks();
};

TEST_F(SnapshotCommandsTest, TakeSnapshotSaysSavedThenUnchangedThenWhyItFailed)
{
    // Disabled before any file is opened.
    EXPECT_FALSE(WindowAction(*window, "ActionTakeSnapshot").isEnabled()) << "no file is open yet";
    const fs::path file = OpenCardFile();
    ASSERT_TRUE(WindowAction(*window, "ActionTakeSnapshot").isEnabled());

    Trigger("ActionTakeSnapshot");
    // The saved folder must lie under the card's folder in the store, followed by a separator.
    QTRY_VERIFY(Status().startsWith(QStringLiteral("Snapshot saved: ") + Native(CardSnapshots(file)) + "/"));
    const fs::path saved = FolderNamedIn(Status());
    EXPECT_EQ(ReadBytes(saved / "Effects3.br1"), ReadBytes(file));
    // A snapshot holds the song file beside the effects file.
    EXPECT_EQ(ReadBytes(saved / "SONGINF2.BR0"), ReadBytes(file.parent_path() / "SONGINF2.BR0"));

    Trigger("ActionTakeSnapshot");
    // A second take with no change names the same folder instead of making another.
    QTRY_COMPARE(Status(), QStringLiteral("Snapshot unchanged: ") + Native(saved));

    // A file of another size (cut short while the card was written, or no effects file at all) is
    // no snapshot of the card.
    WriteFile(file, Bytes(16384, 0));
    Trigger("ActionTakeSnapshot");
    QTRY_COMPARE(Status(),
        QStringLiteral("Snapshot failed: cannot take '") + Native(file)
            + QStringLiteral("': it holds 16384 bytes; an effects file holds 33418"));

    fs::remove(file);
    // With the file gone, the take fails while reading, and the message names the file.
    Trigger("ActionTakeSnapshot");
    QTRY_VERIFY(Status().startsWith(QStringLiteral("Snapshot failed: cannot read")));
    EXPECT_TRUE(Status().contains(Native(file))) << Status().toStdString();
    // Neither failure added an entry: the card's store folder still holds only the first snapshot.
    EXPECT_EQ(EntriesOf(CardSnapshots(file)).size(), 1u);
}

TEST_F(SnapshotCommandsTest, OpenSnapshotListsTheStoreNewestFirstAndOpensTheOneChosen)
{
    // The dialog is looked up again on each use.
    const auto picker = [this] { return window->findChild<QDialog*>(QStringLiteral("SnapshotPicker")); };
    Trigger("ActionOpenSnapshot");
    ASSERT_NE(picker(), nullptr);
    EXPECT_TRUE(picker()->isVisible());
    auto* list = picker()->findChild<QTreeWidget*>(QStringLiteral("SnapshotList"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->accessibleName(), "Snapshots, newest first") << "a screen reader meets an unnamed list";
    // No snapshot exists yet: no rows, and the message names the store's folder.
    EXPECT_EQ(list->topLevelItemCount(), 0);
    auto* message = picker()->findChild<QLabel*>(QStringLiteral("SnapshotMessage"));
    EXPECT_TRUE(message->isVisible());
    EXPECT_TRUE(message->text().contains(Native(root))) << message->text().toStdString();
    // Escape closes the picker without opening anything.
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_FALSE(picker()->isVisible());

    // Two snapshots of the open card, and one of another card taken on a day later: the newest of all.
    const fs::path file = OpenCardFile();
    Trigger("ActionTakeSnapshot");
    QTRY_VERIFY(Status().startsWith(QStringLiteral("Snapshot saved: ")));
    const fs::path older = FolderNamedIn(Status());
    PatchBanks changed = banks;
    // A name is changed so that the second take differs from the first and is saved, not reported
    // unchanged.
    SetName(changed[0][0], "CHANGED");
    WriteEffectsFolder(file.parent_path(), changed, "LARKSONG");
    Trigger("ActionTakeSnapshot");
    // Waits also for a folder different from the first, because the status may still show the
    // earlier save.
    QTRY_VERIFY(Status().startsWith(QStringLiteral("Snapshot saved: ")) && FolderNamedIn(Status()) != older);
    const fs::path newer = FolderNamedIn(Status());
    const fs::path otherCard = WriteEffectsFolder(temp.Path() / "OTHER/BR0", banks, "OTHERSONG");
    // A clock a day ahead makes the other card's snapshot the newest of all three.
    const auto tomorrow = [] { return std::chrono::system_clock::now() + std::chrono::hours(24); };
    ASSERT_EQ(SnapshotStore(root, {tomorrow}).Take(otherCard.string(), "OTHERCARD").outcome, TakeOutcome::Saved);

    // Dialog requests are counted so as to show that the picker opens no file browser.
    const std::size_t dialogs = dialog.requests.size();
    Trigger("ActionOpenSnapshot");
    ASSERT_TRUE(picker()->isVisible());
    EXPECT_FALSE(message->isVisible());
    const SnapshotList listed = SnapshotStore(root).List();
    ASSERT_EQ(list->topLevelItemCount(), 3);
    // Each row shows the card name and formatted stamp of the store entry in the same position.
    for (int row = 0; row < 3; ++row) {
        const Snapshot& expected = listed.snapshots[static_cast<std::size_t>(row)];
        EXPECT_EQ(list->topLevelItem(row)->text(0).toStdString(), OriginOf(expected).CardName())
            << "as --list orders them";
        EXPECT_EQ(list->topLevelItem(row)->text(1), SnapshotTimeText(expected.stamp));
    }
    EXPECT_EQ(list->topLevelItem(0)->text(0), "OTHERCARD");
    // Row 0 belongs to another card, so the preselected row is row 1, the open card's newest
    // snapshot.
    EXPECT_EQ(list->currentItem(), list->topLevelItem(1)) << "the open card's newest snapshot is offered";
    EXPECT_EQ(listed.snapshots[1].folder, newer);
    EXPECT_EQ(dialog.requests.size(), dialogs) << "no folder browser";

    // The older snapshot of the card, opened with a double click.
    QTreeWidgetItem* oldest = list->topLevelItem(2);
    // A single click before the double click puts the pointer on the row; the double click opens
    // it and closes the picker.
    const QPoint at = list->visualItemRect(oldest).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_FALSE(picker()->isVisible());
    // Its sheets name the card folder it came from and when, not the dated folder that holds it.
    const fs::path snapshotFile = older / "Effects3.br1";
    // Entry 2, the oldest, is the first snapshot taken of the card.
    const QString taken = SnapshotTimeText(listed.snapshots[2].stamp);
    // The sheet's folder line names the card folder BR0 and the time, not the store's dated
    // folder.
    EXPECT_EQ(Pane(),
        ExpectedSheet(banks, 0, 1, snapshotFile, "LARKSONG")
            .replace("Folder: " + Native(older.filename()), "Folder: BR0 (snapshot " + taken + ")"));
    EXPECT_EQ(list->topLevelItem(2)->text(2), "BR0");
    EXPECT_EQ(window->windowTitle(), "Snapshot " + taken + " (MYCARD) - Sheetlark");
    // A file of its sheets is proposed under the card folder and the day it was taken.
    choice.respond = [](const SheetChoiceOffer&) { return std::optional(PatchSelection {}); };
    save.answer.reset();
    Trigger("ActionSaveSheets");
    const SnapshotStamp& stamp = listed.snapshots[2].stamp;
    // The proposed name joins the card folder, the song and the day of the snapshot's stamp, with
    // zero-padded month and day.
    EXPECT_EQ(save.requests.back().fileName,
        QString::asprintf("BR0-LARKSONG-%04d-%02d-%02d.txt", stamp.year, stamp.month, stamp.day));

    // Browse Folder: the open dialog in the store, at the open card's snapshots.
    dialog.respond = CancelDialog();
    Trigger("ActionOpenSnapshot");
    // Browse opens the file dialog inside the store, at the open card's folder, with the effects
    // file name filled in.
    QTest::mouseClick(picker()->findChild<QPushButton*>(QStringLiteral("BrowseSnapshots")), Qt::LeftButton);
    ASSERT_EQ(dialog.requests.size(), dialogs + 1);
    EXPECT_EQ(dialog.requests.back().initialDir, Native(CardSnapshots(file)));
    EXPECT_EQ(dialog.requests.back().fileName, QStringLiteral("Effects3.br1"));
}

TEST_F(SnapshotCommandsTest, CompareWithSnapshotReadsTheFileAgainAndShowsTheSnapshotAsTheOldSide)
{
    const fs::path file = OpenCardFile();
    Trigger("ActionCompareWithSnapshot");
    // Before any snapshot, the command only names the drive in the status.
    EXPECT_EQ(Status(), "No snapshot kept under MYCARD yet");

    Trigger("ActionTakeSnapshot");
    QTRY_VERIFY(Status().startsWith(QStringLiteral("Snapshot saved: ")));
    const fs::path snapshotFolder = FolderNamedIn(Status());
    const fs::path snapshotFile = snapshotFolder / "Effects3.br1";
    // The card changes on disk after the snapshot, while the window still shows it as it was opened.
    PatchBanks changed = banks;
    // Patch 3 of bank 0 changes on disk after the snapshot; the window still shows the state it
    // opened.
    SetName(changed[0][2], "NEWNAME");
    WriteEffectsFolder(file.parent_path(), changed, "LARKSONG");

    Trigger("ActionCompareWithSnapshot");
    auto* compare = window->findChild<QWidget*>(QStringLiteral("CompareWindow"));
    ASSERT_NE(compare, nullptr);
    EXPECT_TRUE(compare->isVisible());
    auto* differing = compare->findChild<QListWidget*>(QStringLiteral("DifferingPatches"));
    ASSERT_NE(differing, nullptr);
    // Exactly one differing patch shows that the card's file was read from disk, not taken from
    // what the window shows.
    ASSERT_EQ(differing->count(), 1) << "the file was not read again";
    EXPECT_TRUE(differing->item(0)->text().startsWith("GT 003  NEWNAME: ")) << differing->item(0)->text().toStdString();

    // Clicking the row fills the comparison view with that patch.
    QTest::mouseClick(
        differing->viewport(), Qt::LeftButton, Qt::NoModifier, differing->visualItemRect(differing->item(0)).center());
    auto* view = compare->findChild<QAbstractItemView*>(QStringLiteral("ComparisonView"));
    ASSERT_NE(view, nullptr);
    const auto* model = qobject_cast<const ComparisonModel*>(view->model());
    const SongInfo song = SongRecord("LARKSONG");
    // The time is taken from the snapshot folder's name: characters 0 to 9 give the day, 11 and 12
    // the hour, 14 and 15 the minute, joined as "day hh:mm".
    const std::string stamp = snapshotFolder.filename().string(); // 2026-12-17_08-49-05
    const QString taken
        = QString::fromStdString(stamp.substr(0, 10) + " " + stamp.substr(11, 2) + ":" + stamp.substr(14, 2));
    // Builds the expected lines of bank 0, patch number 3; the folder line is given only for the
    // snapshot side.
    const auto sheet = [&song](const PatchBanks& from, const fs::path& path, std::optional<std::string_view> folder) {
        const std::string name = path.string();
        return PatchSheetLines(SheetContext {0, 3, song, name, folder}, from[0][2]);
    };
    const std::string snapshotFolderLine = "BR0 (snapshot " + taken.toStdString() + ")";
    EXPECT_EQ(model->firstLines(), sheet(banks, snapshotFile, snapshotFolderLine)) << "the older state is the Old side";
    EXPECT_EQ(model->secondLines(), sheet(changed, file, std::nullopt));
    const QString oldRow = QString::fromStdString(CaptionedListRow(0, 3, banks[0][2]));
    // The Old header carries the patch row, then the snapshot's time and drive; its tooltip is the
    // snapshot's file path.
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "Old: " + oldRow + "\nSnapshot " + taken + " (MYCARD)");
    EXPECT_EQ(model->headerData(0, Qt::Horizontal, Qt::ToolTipRole).toString(), Native(snapshotFile));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "New: GT 003  NEWNAME\nCard now");
    EXPECT_EQ(model->headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString(), Native(file));
}

// A card found says in the message bar how many patches changed since its newest snapshot, measured
// before Snapshot Cards When Found takes the next one, and its button shows them in the compare window.
TEST_F(SnapshotCommandsTest, ACardFoundSaysHowManyPatchesChangedSinceItsSnapshotAndItsButtonComparesThem)
{
    // A file on MYCARD is open, so the arriving card is announced in the message bar, not opened.
    OpenCardFile(); // another file is shown
    const fs::path mountPoint = InsertCard();
    const fs::path cardFile = mountPoint / "ROLAND/BR0/Effects3.br1";
    // A snapshot taken before the window learns of the card; the count is measured against it.
    const TakeResult taken = SnapshotStore(root).Take(cardFile.string(), CardIdentityOf(cardFile.string(), *drives));
    ASSERT_EQ(taken.outcome, TakeOutcome::Saved);
    // Nothing changed since that snapshot, so the bar stays empty.
    window->cardArrivals().lookForNewCard();
    EXPECT_EQ(MessageBarText(*window), "") << "nothing changed since the snapshot";

    // Taken out, two patches changed in the recorder, put back.
    drives->RemoveDrive(mountPoint.string());
    window->cardArrivals().lookForNewCard();
    PatchBanks changed = banks;
    SetName(changed[0][1], "CHANGED");
    SetWord(changed[1][3], 14, 60);
    WriteEffectsFolder(cardFile.parent_path(), changed, "CARDSONG");
    // Turned on so the check below shows the count is taken before the new snapshot is saved: 2,
    // not 0.
    WindowAction(*window, "ActionSnapshotCardsWhenFound").setChecked(true);
    MountCard(mountPoint);
    window->cardArrivals().lookForNewCard();
    const std::string stamp = taken.folder.filename().string(); // 2026-12-17_08-49-05
    EXPECT_EQ(MessageBarText(*window).toStdString(),
        "2 patches changed on the card MICRO_BR since its snapshot of " + stamp.substr(0, 10) + " "
            + stamp.substr(11, 2) + ":" + stamp.substr(14, 2) + ".");
    QTRY_VERIFY(Status().startsWith(QStringLiteral("Snapshot saved: ")));
    // The setting is kept, so it is turned back off.
    WindowAction(*window, "ActionSnapshotCardsWhenFound").setChecked(false);

    auto* compareButton = window->findChild<QPushButton*>(QStringLiteral("MessageBarAction"));
    ASSERT_NE(compareButton, nullptr);
    // The ampersand marks the button's keyboard shortcut letter, as Qt labels do.
    EXPECT_EQ(compareButton->text(), "&Compare");
    QTest::mouseClick(compareButton, Qt::LeftButton);
    // Clicking the button clears the bar.
    EXPECT_EQ(MessageBarText(*window), "");
    auto* compare = window->findChild<QWidget*>(QStringLiteral("CompareWindow"));
    ASSERT_NE(compare, nullptr);
    EXPECT_TRUE(compare->isVisible());
    auto* differing = compare->findChild<QListWidget*>(QStringLiteral("DifferingPatches"));
    ASSERT_NE(differing, nullptr);
    ASSERT_EQ(differing->count(), 2);
    // Patch 2 of bank 0, renamed from CRUNCHY in `changed`.
    EXPECT_EQ(differing->item(0)->text(), "GT 002  CHANGED: Name CRUNCHY -> CHANGED");
    const auto* model = qobject_cast<const ComparisonModel*>(
        compare->findChild<QAbstractItemView*>(QStringLiteral("ComparisonView"))->model());
    // The Old side is the snapshot taken before arrival, not the one saved when the card was
    // found.
    EXPECT_EQ(model->headerData(0, Qt::Horizontal, Qt::ToolTipRole).toString(), Native(taken.folder / "Effects3.br1"))
        << "the snapshot from before the card was found, not the one taken on finding it";
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "New: GT 002  CHANGED\nCard now");
    EXPECT_EQ(model->headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString(), Native(cardFile))
        << "the card's file was opened to be compared";
}

TEST(NewestSnapshotFile, IsTheNewestWithAnEffectsFileUnderThatNameOnly)
{
    const TempDir store;
    const CardFolder card;
    // Captured by reference, so the clock returns the time of the current call: each take is
    // stamped at its `at` second.
    int second = 0;
    const auto takeAt = [&](int at, std::string_view patch, std::string_view name) {
        second = at;
        card.WriteEffects(patch);
        return SnapshotStore(store.Path(), {[&] { return FixedTime(second); }}).Take(card.EffectsFile(), name);
    };
    // Four takes: MICRO_BR at 0 and 10, another name at 20, and MICRO_BR again at 30, whose
    // effects file is then deleted.
    takeAt(0, "OLDEST", "MICRO_BR");
    const TakeResult newest = takeAt(10, "NEWEST", "MICRO_BR");
    takeAt(20, "OTHER", "OTHER_CARD");
    const TakeResult broken = takeAt(30, "BROKEN", "MICRO_BR");
    fs::remove(broken.folder / "Effects3.br1");

    const SnapshotStore reader(store.Path());
    // The result is the take at second 10: the newer take under another name and the one with no
    // effects file are passed over.
    EXPECT_EQ(NewestSnapshotFile(reader, "MICRO_BR"), (newest.folder / "Effects3.br1").string())
        << "another name's newer snapshot and one without its effects file do not count";
    EXPECT_EQ(NewestSnapshotFile(reader, "NO_SUCH_CARD"), std::nullopt);
}

TEST_F(SnapshotCommandsTest, ACardMountedWithNoFileOpenOpensTheDialogInItsFolderOncePerInsertion)
{
    const fs::path card = InsertCard();
    window->cardArrivals().lookForNewCard();
    // With no file open, the arriving card opens the file dialog in its effects folder.
    ASSERT_EQ(dialog.requests.size(), 1U);
    EXPECT_EQ(dialog.requests.back().initialDir, Native(card / "ROLAND/BR0"));

    // A second look with the same card mounted opens nothing more.
    window->cardArrivals().lookForNewCard();
    EXPECT_EQ(dialog.requests.size(), 1U) << "another mount change re-announced the same card";

    // Removing the card and mounting it again makes it news once more.
    drives->RemoveDrive(card.string());
    window->cardArrivals().lookForNewCard();
    MountCard(card);
    window->cardArrivals().lookForNewCard();
    EXPECT_EQ(dialog.requests.size(), 2U) << "a card taken out and put back is news again";
}

TEST_F(SnapshotCommandsTest, ACardMountedWhileAFileIsOpenIsAnnouncedAndOpenStartsThere)
{
    OpenCardFile();
    const std::size_t dialogs = dialog.requests.size();
    const fs::path card = InsertCard();
    window->cardArrivals().lookForNewCard();
    // With a file open, arrival only sets the status, and no dialog is requested.
    EXPECT_EQ(Status(), QStringLiteral("Micro BR card found at ") + Native(card));
    EXPECT_EQ(dialog.requests.size(), dialogs) << "the open file was not interrupted";

    // The next Open starts in the card's effects folder.
    OpenCancelling();
    EXPECT_EQ(dialog.requests.back().initialDir, Native(card / "ROLAND/BR0"));
}

TEST_F(SnapshotCommandsTest, ACardMountedWhileTheDialogIsUpOpensNoSecondDialog)
{
    // The card arrives while the dialog is up; the empty optional is a cancelled dialog.
    dialog.respond = [this] {
        InsertCard();
        window->cardArrivals().lookForNewCard();
        return std::optional<QString>();
    };
    QTest::mouseClick(&Button("ButtonOpen"), Qt::LeftButton);
    // Only the dialog already shown is counted.
    EXPECT_EQ(dialog.requests.size(), 1U);
}

TEST_F(SnapshotCommandsTest, SnapshotCardsWhenFoundIsOffByDefaultThenSnapshotsEachCardAndIsKept)
{
    QAction& snapshotCards = WindowAction(*window, "ActionSnapshotCardsWhenFound");
    ASSERT_TRUE(snapshotCards.isCheckable());
    EXPECT_FALSE(snapshotCards.isChecked());

    snapshotCards.setChecked(true);
    const fs::path card = InsertCard();
    window->cardArrivals().lookForNewCard();
    // A card is known by its label and volume serial wherever it is mounted.
    QTRY_VERIFY(Status().startsWith(QStringLiteral("Snapshot saved: ") + Native(root / "MICRO_BR 6C75-95FF") + "/"));
    EXPECT_EQ(ReadBytes(FolderNamedIn(Status()) / "Effects3.br1"), ReadBytes(card / "ROLAND/BR0/Effects3.br1"));

    // A fresh window built from the same services reads the saved setting.
    const MainWindow next(Services());
    EXPECT_TRUE(WindowAction(next, "ActionSnapshotCardsWhenFound").isChecked()) << "the setting was not kept";
    snapshotCards.setChecked(false);
}

TEST(SnapshotCardsSetting, OnlyWhatWasSavedAsOnCountsAsOn)
{
    const TempDir dir;
    const fs::path file = dir.Path() / "sheetlark.conf";
    // Each case's text is printed when its expectation fails.
    const struct {
        const char* fault;
        std::optional<std::string> contents;
        bool enabled;
    } cases[] = {
        {"a missing file is not the default", std::nullopt, false},
        {"a damaged value counts as on", "[cards]\nsnapshotWhenFound=yes\n", false},
        {"binary rubbish counts as on", std::string("\x00\xff[[=\n\x01", 7), false},
        {"a saved on is lost", "[cards]\nsnapshotWhenFound=true\n", true},
    };
    for (const auto& entry : cases) {
        // Each case starts from no file, so one case's contents cannot reach the next.
        fs::remove(file);
        if (entry.contents)
            std::ofstream(file, std::ios::binary) << *entry.contents;
        // A new Settings is made per read, so the value comes from the file.
        EXPECT_EQ(Settings(Native(file)).snapshotCardsWhenFound(), entry.enabled) << entry.fault;
    }

    // Each write and read goes through its own Settings, so false and then true must survive in
    // the file.
    Settings(Native(file)).setSnapshotCardsWhenFound(false);
    EXPECT_FALSE(Settings(Native(file)).snapshotCardsWhenFound());
    Settings(Native(file)).setSnapshotCardsWhenFound(true);
    EXPECT_TRUE(Settings(Native(file)).snapshotCardsWhenFound());
}

// Without a store (no HOME, no SHEETLARK_SNAPSHOTS) the empty list says why, not "kept in  yet".
TEST(SnapshotServiceTest, AnEmptyListSaysWhereSnapshotsAreKeptOrWhyNoneCanBe)
{
    // A store path with no error: the empty list names where snapshots are kept.
    const SnapshotService withStore(SnapshotRootResult {"/home/me/.local/share/sheetlark/snapshots", {}});
    EXPECT_EQ(withStore.emptyListText(),
        QStringLiteral("No snapshot is kept in /home/me/.local/share/sheetlark/snapshots yet."));
    // An empty path with an error: the text gives the error instead of an empty folder name.
    const SnapshotService without(SnapshotRootResult {{}, "cannot find the snapshot store: HOME is not set"});
    EXPECT_EQ(without.emptyListText(),
        QStringLiteral("No snapshot can be kept: cannot find the snapshot store: HOME is not set."));
}

} // namespace
} // namespace sheetlark::testing
