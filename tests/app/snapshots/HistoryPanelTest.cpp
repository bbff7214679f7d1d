// SPDX-License-Identifier: GPL-3.0-or-later
// View > History: the chosen patch's versions in the card's snapshots, read through the window's
// objects. The window's temporary folder is the drive "MYCARD"; its card file's snapshots are taken
// straight into the window's store with fixed times.
#include <gtest/gtest.h>

#include <filesystem>

#include <QAction>
#include <QClipboard>
#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>

#include "app/cards/CardLocator.h"
#include "app/snapshots/HistoryRows.h"
#include "app/snapshots/SnapshotService.h"
#include "catalog/ShownDocument.h"
#include "tests/app/WindowFixture.h"
#include "tests/archive/ArchiveFixtures.h"

namespace sheetlark::testing {
namespace {

namespace fs = std::filesystem;

// Words of a COSM GTR AMP record (sheets/CosmGtrAmpSheet.cpp).
constexpr int kPreampVolume = 18;
constexpr int kGt3Row = 2;

QString LocalTime(int secondsLater)
{
    const auto taken
        = std::chrono::duration_cast<std::chrono::milliseconds>(FixedTime(secondsLater).time_since_epoch());
    return QDateTime::fromMSecsSinceEpoch(taken.count()).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

class HistoryPanelTest : public WindowTest {
protected:
    PatchRecord& Gt3(PatchBanks& banks) { return banks[kGT][2]; }

    fs::path WriteCard(const PatchBanks& banks)
    {
        return WriteEffectsFolder(temp.Path() / "ROLAND/BR0", banks, "LARKSONG");
    }

    // A snapshot of the card file as it is, taken secondsLater after the fixed time.
    fs::path TakeSnapshot(int secondsLater)
    {
        CardLocator cards(*drives);
        const TakeResult taken = SnapshotStore(doubles.snapshotRoot, {[secondsLater] {
            return FixedTime(secondsLater);
        }}).Take(card.string(), cards.cardIdentityOf(card.string()));
        EXPECT_EQ(taken.outcome, TakeOutcome::Saved) << taken.error;
        return taken.folder;
    }

    // The sample card's GT 003: first kept as it is (volume 70), then with its volume turned down to
    // 40; the card itself has it turned up to 90 since.
    void KeepThreeVersions()
    {
        PatchBanks banks = SampleCardBanks();
        card = WriteCard(banks);
        first = TakeSnapshot(0);
        SetWord(Gt3(banks), kPreampVolume, 40);
        WriteCard(banks);
        second = TakeSnapshot(3600);
        SetWord(Gt3(banks), kPreampVolume, 90);
        WriteCard(banks);
    }

    void ShowHistoryOfGt3()
    {
        OpenAccepting(card);
        ClickRow(List(kGT), kGt3Row);
        WindowAction(*window, "ActionHistory").trigger();
        ASSERT_TRUE(Panel().isVisible());
    }

    QWidget& Panel() const { return *window->findChild<QWidget*>(QStringLiteral("HistoryPanel")); }
    QListWidget& Versions() const { return *window->findChild<QListWidget*>(QStringLiteral("HistoryList")); }
    QString Message() const { return window->findChild<QLabel*>(QStringLiteral("HistoryMessage"))->text(); }

    void ChooseVersion(int row)
    {
        QListWidget& list = Versions();
        QTest::mouseClick(
            list.viewport(), Qt::LeftButton, Qt::NoModifier, list.visualItemRect(list.item(row)).center());
    }

    // The sheet a snapshot's file shows for GT 003, and the lines its changes mark.
    EffectsDocument SnapshotDocument(const fs::path& folder)
    {
        EffectsDocument document;
        EXPECT_TRUE(LoadShownDocument(doubles.snapshotRoot, (folder / "Effects3.br1").string(), document).opened);
        return document;
    }

    std::vector<int> MarkedLines() const
    {
        std::vector<int> lines;
        for (const QTextEdit::ExtraSelection& mark : Editor().extraSelections())
            lines.push_back(mark.cursor.blockNumber());
        return lines;
    }

    fs::path card;
    fs::path first;
    fs::path second;
};

TEST_F(HistoryPanelTest, ListsTheVersionsNewestFirstUnderTheCardNowWithWordsAScreenReaderSpeaks)
{
    KeepThreeVersions();
    ShowHistoryOfGt3();
    QTRY_COMPARE(Versions().count(), 3);
    EXPECT_TRUE(Versions().isVisible());
    const struct {
        QString date;
        QString kind;
        QString summary;
    } expected[] = {
        {"On the card now", "changed", "Volume 40 -> 90"},
        {LocalTime(3600), "changed", "Volume 70 -> 40"},
        {LocalTime(0), "first", "First kept"},
    };
    for (int row = 0; row < 3; ++row) {
        const auto& want = expected[row];
        const QListWidgetItem& item = *Versions().item(row);
        EXPECT_EQ(item.text(), want.date + "  " + want.kind + "\n" + want.summary) << row;
        EXPECT_EQ(item.data(Qt::AccessibleTextRole).toString(), want.date + ", " + want.kind + ": " + want.summary)
            << row;
    }
    EXPECT_TRUE(window->findChild<QLabel*>(QStringLiteral("HistoryHeading"))->text().contains("GT 003"));
    EXPECT_FALSE(window->findChild<QLabel*>(QStringLiteral("HistoryMessage"))->isVisible());

    // It follows the chosen patch: GT 001 never changed on this card, and its card-now row says since when.
    ClickRow(List(kGT), 0);
    QTRY_COMPARE(Versions().count(), 2);
    EXPECT_EQ(Versions().item(0)->text(), "On the card now\nUnchanged since " + LocalTime(0));
    EXPECT_EQ(Versions().item(0)->data(Qt::AccessibleTextRole).toString(),
        "On the card now: Unchanged since " + LocalTime(0));
    EXPECT_EQ(Versions().item(1)->text(), LocalTime(0) + "  first\nFirst kept");

    // Patches walked past while the store is read: the last one chosen is the one whose history shows.
    for (int row : {1, 3, 0, kGt3Row})
        ClickRow(List(kGT), row);
    QTRY_COMPARE(Versions().count(), 3);
    EXPECT_TRUE(window->findChild<QLabel*>(QStringLiteral("HistoryHeading"))->text().contains("GT 003"));
    EXPECT_EQ(Versions().item(0)->text(), "On the card now  changed\nVolume 40 -> 90");
}

TEST_F(HistoryPanelTest, AVersionChosenIsShownWholeWithItsChangesMarkedAndCopiedAndPrintedAsShown)
{
    KeepThreeVersions();
    ShowHistoryOfGt3();
    QTRY_COMPARE(Versions().count(), 3);
    const EffectsDocument snapshot = SnapshotDocument(second);

    ChooseVersion(1);
    QTRY_COMPARE(Pane().toStdString(), [&] {
        std::string text;
        for (const std::string& line : snapshot.Sheet({kGT, 3}))
            text += (text.empty() ? "" : "\n") + line;
        return text;
    }());
    EXPECT_TRUE(Pane().contains("(snapshot ")) << "the Folder line names the snapshot";
    const std::vector<int> marked = MarkedLines();
    ASSERT_EQ(marked.size(), 1u);
    EXPECT_TRUE(Editor().document()->findBlockByNumber(marked.front()).text().contains("Volume: 40"));

    // Copy and the output commands act on the version shown, not on the card's file.
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(&Button("SpeedButtonCopy"), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), Pane());
    choice.respond = [](const SheetChoiceOffer&) { return std::optional<PatchSelection>(); };
    WindowAction(*window, "ActionPrint").trigger();
    ASSERT_FALSE(choice.offers.empty());
    EXPECT_EQ(choice.offers.back().patchRow, QString::fromStdString(snapshot.CaptionedRow({kGT, 3})));

    // The first version marks nothing; the card-now row shows the card's own sheet with its change marked.
    ChooseVersion(2);
    QTRY_VERIFY(Pane() != QString() && MarkedLines().empty() && Pane().contains("Volume: 70"));
    ChooseVersion(0);
    QTRY_VERIFY(Pane().contains("Volume: 90"));
    EXPECT_FALSE(Pane().contains("(snapshot "));
    ASSERT_EQ(MarkedLines().size(), 1u);

    // Compare opens the chosen version against the shown file.
    ChooseVersion(1);
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("HistoryCompare")), Qt::LeftButton);
    auto* compare = window->findChild<QWidget*>(QStringLiteral("CompareWindow"));
    ASSERT_NE(compare, nullptr);
    EXPECT_TRUE(compare->isVisible());

    // Another patch chosen in the list: the card's sheet again, and its output.
    ClickRow(List(kGT), 0);
    EXPECT_EQ(Pane(), ExpectedSheet(SampleCardBanks(), kGT, 1, card, "LARKSONG"));
    EXPECT_TRUE(MarkedLines().empty());
}

TEST_F(HistoryPanelTest, SaysPlainlyThatNoSnapshotIsKeptYetAndHowToTakeOne)
{
    card = WriteCard(SampleCardBanks());
    ShowHistoryOfGt3();
    QTRY_COMPARE(Message(), NoSnapshotText());
    EXPECT_FALSE(Versions().isVisible());
    EXPECT_TRUE(Message().contains("File > Take Snapshot"));

    // Ctrl+H closes it again; the window gives the room back.
    const int wide = window->width();
    PressKey(Qt::Key_H, Qt::ControlModifier);
    EXPECT_FALSE(Panel().isVisible());
    EXPECT_LT(window->width(), wide);
}

} // namespace
} // namespace sheetlark::testing
