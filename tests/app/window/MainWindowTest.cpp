// SPDX-License-Identifier: GPL-3.0-or-later
#include <array>
#include <filesystem>
#include <stdexcept>

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>

#include "app/window/PatchListBox.h"
#include "app/window/SimpleStatusBar.h"
#include "device/CardFiles.h"
#include "sheets/PatchSheet.h"
#include "tests/app/WindowFixture.h"

namespace sheetlark::testing {
namespace {

namespace fs = std::filesystem;

QString Native(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

// The sample card's banks with other names, and an algorithm without a sheet in GT patch 2.
PatchBanks SecondCardBanks()
{
    PatchBanks banks = SampleCardBanks();
    for (auto& bank : banks) {
        for (std::size_t i = 0; i < bank.size(); ++i)
            SetName(bank[i], "NEW " + std::to_string(i + 1));
    }
    SetWord(banks[0][1], effects_layout::kAlgorithmWord, 7);
    return banks;
}

class CurrentFolder {
public:
    explicit CurrentFolder(const fs::path& folder) : previous_(fs::current_path()) { fs::current_path(folder); }
    ~CurrentFolder() { fs::current_path(previous_); }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    fs::path previous_;
};

class MainWindowTest : public WindowTest {
protected:
    // The sample card, opened through the dialog.
    fs::path OpenSampleCard()
    {
        const fs::path file = WriteEffectsFolder(temp.Path() / "ROLAND" / "BR0", sample, kSampleSongName);
        OpenAccepting(file);
        return file;
    }

    QString SampleSheet(int bank, int number, const fs::path& file) const
    {
        return ExpectedSheet(sample, bank, number, file, kSampleSongName);
    }

    const PatchBanks sample = SampleCardBanks();
};

TEST_F(MainWindowTest, StartsWithEmptyListsPaneAndStatusAndNoDialog)
{
    for (int bank = 0; bank < 5; ++bank)
        EXPECT_EQ(List(bank).count(), 0) << bank;
    EXPECT_TRUE(Pane().isEmpty());
    EXPECT_TRUE(Status().isEmpty());
    EXPECT_FALSE(Button("SpeedButtonCopy").isEnabled());
    EXPECT_TRUE(dialog.requests.empty());
    EXPECT_EQ(Tabs().currentIndex(), 0);

    EXPECT_EQ(window->windowTitle(), "Sheetlark");
    EXPECT_EQ(window->height(), 670);
    EXPECT_EQ(window->minimumSize(), QSize(370, 370));
    // A snapshot's Folder line, the longest line a sheet names itself, shows whole.
    const int folderLine = Editor().fontMetrics().horizontalAdvance("Folder: BR0 (snapshot 2026-12-17 08:49)");
    EXPECT_GE(Editor().viewport()->width(), folderLine + 2 * Editor().document()->documentMargin());
    const std::array<const char*, 5> captions = {"GT", "MC", "LN", "EX", "MTK"};
    for (int tab = 0; tab < 5; ++tab)
        EXPECT_EQ(Tabs().tabText(tab), captions[static_cast<std::size_t>(tab)]);
    EXPECT_EQ(Button("ButtonOpen").toolTip(), "Open the Micro BR's \"Effects3.br1\" file");
    EXPECT_EQ(Button("SpeedButtonCopy").toolTip(), "Copy patch text to the clipboard");
}

TEST_F(MainWindowTest, OpenFillsEveryListAndShowsGtPatchOne)
{
    const fs::path file = WriteEffectsFolder(temp.Path() / "ROLAND" / "BR0", sample, kSampleSongName);
    {
        // A relative answer still gives the sheets an absolute folder.
        const CurrentFolder inTemp(temp.Path());
        OpenAccepting("ROLAND/BR0/Effects3.br1");
    }
    ASSERT_EQ(dialog.requests.size(), 1U);
    const ResponderOpenDialog::Request& shown = dialog.requests[0];
    EXPECT_EQ(shown.title, "Open BR Effects File");
    EXPECT_EQ(shown.fileName, "Effects3.br1");
    EXPECT_EQ(shown.defaultExt, "BR1");
    EXPECT_EQ(shown.filters, QStringList({"Micro BR Effects files (Effects3.br1)", "All files (*)"}));
    EXPECT_EQ(shown.initialDir, "") << "no Micro BR card: the dialog chooses its folder";
    EXPECT_EQ(dialog.acceptedFileName(), Native(file));

    const std::array<int, 5> counts = {80, 20, 10, 10, 10};
    for (int bank = 0; bank < 5; ++bank) {
        ASSERT_EQ(List(bank).count(), counts[static_cast<std::size_t>(bank)]) << bank;
        EXPECT_EQ(List(bank).selectedRow(), 0) << bank;
        const int last = List(bank).count();
        EXPECT_EQ(List(bank).item(last - 1)->text(),
            QString::fromStdString(PatchListRow(last, sample[static_cast<std::size_t>(bank)].back())));
    }
    EXPECT_EQ(List(kGT).item(14)->text(), "015  ROCK&RLL");
    EXPECT_EQ(Tabs().currentIndex(), kGT);
    EXPECT_EQ(Pane(), SampleSheet(kGT, 1, file));
    EXPECT_TRUE(List(kGT).hasFocus());
    EXPECT_EQ(Editor().textCursor().position(), 0);
    EXPECT_FALSE(Editor().textCursor().hasSelection());
    EXPECT_EQ(Status(), " MYCARD (" + Native(temp.Path()) + ")");
    EXPECT_TRUE(Button("SpeedButtonCopy").isEnabled());
}

TEST_F(MainWindowTest, CancelledDialogChangesNothingAndSheetsKeepTheAcceptedFolder)
{
    const fs::path file = OpenSampleCard();
    ClickTab(kMC);
    ClickRow(List(kMC), 3);
    const QString pane = Pane();
    const QString status = Status();

    OpenCancelling();

    ASSERT_EQ(dialog.requests.size(), 2U);
    EXPECT_EQ(dialog.requests[1].fileName, "Effects3.br1") << "the dialog proposes the name, not the last file";
    EXPECT_EQ(Pane(), pane);
    EXPECT_EQ(Status(), status);
    EXPECT_EQ(List(kMC).selectedRow(), 3);
    EXPECT_EQ(Tabs().currentIndex(), kMC);
    ClickTab(kLN);
    EXPECT_EQ(Pane(), SampleSheet(kLN, 1, file));
}

TEST_F(MainWindowTest, SecondOpenReplacesEveryRowAndReturnsToGtPatchOne)
{
    OpenSampleCard();
    ClickTab(kMC);
    ClickRow(List(kMC), 5);
    ClickRow(List(kMC), 6);
    const PatchBanks second = SecondCardBanks();
    const fs::path secondFile = WriteEffectsFolder(temp.Path() / "SECOND", second, "SONG TWO");
    QSignalSpy tabChanges(&Tabs(), &QTabWidget::currentChanged);
    QSignalSpy rowClicks(&List(kGT), &PatchListBox::rowChosen);

    OpenAccepting(secondFile);

    EXPECT_EQ(Tabs().currentIndex(), kGT);
    EXPECT_EQ(tabChanges.count(), 0) << "selecting the tab from code raises no handler";
    EXPECT_EQ(rowClicks.count(), 0) << "selecting a row from code raises no handler";
    for (int bank = 0; bank < 5; ++bank) {
        EXPECT_EQ(List(bank).selectedRow(), 0) << bank;
        EXPECT_EQ(List(bank).item(0)->text(), "001  NEW 1") << bank;
    }
    EXPECT_EQ(Pane(), ExpectedSheet(second, kGT, 1, secondFile, "SONG TWO"));

    // GT patch 2 has an algorithm without a sheet: header lines and the error line only.
    ClickRow(List(kGT), 1);
    EXPECT_EQ(Pane(), ExpectedSheet(second, kGT, 2, secondFile, "SONG TWO"));
    EXPECT_TRUE(Pane().endsWith(QString::fromStdString(UnknownAlgorithmLine(7))));
}

TEST_F(MainWindowTest, FailedOpenChangesNoSheetAndSaysWhy)
{
    const fs::path file = OpenSampleCard();
    ClickRow(List(kGT), 4);
    const QString pane = Pane();
    ASSERT_EQ(pane, SampleSheet(kGT, 5, file));
    // An effects "file" that cannot be opened as one, on another drive, beside a song file.
    const fs::path broken = temp.Path() / "BROKEN";
    fs::create_directories(broken / "Effects3.br1");
    WriteFile(broken / kSongInfoFileName, SongFileBytes("NEWSONG"));
    drives->AddDrive({broken.string(), "OTHER"});

    OpenAccepting(broken / "Effects3.br1");

    EXPECT_EQ(Pane(), pane);
    EXPECT_EQ(List(kGT).count(), 80);
    EXPECT_EQ(List(kGT).selectedRow(), 4);
    EXPECT_EQ(MessageBarText(*window),
        "Cannot open '" + QString::fromStdString((broken / "Effects3.br1").string()) + "': Is a directory");
    ClickRow(List(kGT), 1);
    EXPECT_EQ(Pane(), SampleSheet(kGT, 2, file)) << "the song and folder of the file that opened stay";
    EXPECT_TRUE(MessageBarText(*window).startsWith("Cannot open")) << "until the next successful open";
    EXPECT_EQ(window->windowTitle(), "BR0/Effects3.br1 - Sheetlark");
}

TEST_F(MainWindowTest, TabChangesShowTheSelectedPatchOfTheNewTabOnceLoaded)
{
    ClickTab(kMC);
    EXPECT_TRUE(Pane().isEmpty()) << "nothing loaded: nothing written";
    EXPECT_TRUE(List(kMC).hasFocus()) << "the new tab's list takes the focus even so";

    const fs::path file = OpenSampleCard();
    ClickTab(kLN);
    EXPECT_EQ(Pane(), SampleSheet(kLN, 1, file));
    EXPECT_TRUE(List(kLN).hasFocus());
    ClickRow(List(kLN), 3);
    ClickTab(kGT);
    EXPECT_EQ(Pane(), SampleSheet(kGT, 1, file));
    ClickTab(kLN);
    EXPECT_EQ(Pane(), SampleSheet(kLN, 4, file));
    PressKey(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(Tabs().currentIndex(), kLN + 1);
    EXPECT_EQ(Pane(), SampleSheet(kLN + 1, 1, file));
}

TEST_F(MainWindowTest, EveryKeyMoveOfTheSelectionRewritesTheSheetOnce)
{
    const fs::path file = OpenSampleCard();
    QSignalSpy clicks(&List(kGT), &PatchListBox::rowChosen);
    struct Move {
        const char* catches;
        Qt::Key key;
        int number;
        int clicks;
    };
    const Move moves[] = {
        {"a move down shows the next patch", Qt::Key_Down, 2, 1},
        {"each move counts", Qt::Key_Down, 3, 1},
        {"End reaches the last patch", Qt::Key_End, 80, 1},
        {"a key that moves nothing raises nothing", Qt::Key_Down, 80, 0},
        {"Up goes back one", Qt::Key_Up, 79, 1},
        {"Home returns to patch 1", Qt::Key_Home, 1, 1},
    };
    for (const Move& move : moves) {
        clicks.clear();
        Editor().setPlainText("edited");
        PressKey(move.key);
        EXPECT_EQ(clicks.count(), move.clicks) << move.catches;
        EXPECT_EQ(List(kGT).selectedRow(), move.number - 1) << move.catches;
        if (move.clicks > 0) {
            EXPECT_EQ(Pane(), SampleSheet(kGT, move.number, file)) << move.catches;
        }
    }
}

TEST_F(MainWindowTest, ClickOnTheSelectedRowRewritesTheSheetAndNothingEmptiesTheSelection)
{
    const fs::path file = OpenSampleCard();
    QSignalSpy clicks(&List(kGT), &PatchListBox::rowChosen);
    Editor().setPlainText("edited");

    ClickRow(List(kGT), 0);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(Pane(), SampleSheet(kGT, 1, file));

    ClickRow(List(kGT), 3, Qt::ControlModifier);
    EXPECT_EQ(List(kGT).selectedRow(), 3) << "Ctrl+click selects like a click";
    ClickRow(List(kGT), 3, Qt::ControlModifier);
    EXPECT_EQ(List(kGT).selectedRow(), 3) << "Ctrl+click on the selected row keeps it";
    PressKey(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(List(kGT).selectedRow(), 3) << "Ctrl+Space keeps it";
    ClickTab(kMC);
    ClickTab(kGT);
    EXPECT_EQ(Pane(), SampleSheet(kGT, 4, file)) << "the GT tab stands in front of a GT sheet";
}

TEST_F(MainWindowTest, CopyPutsTheWholeSheetOnTheClipboardAndLeavesNothingSelected)
{
    OpenSampleCard();
    QTextCursor part = Editor().textCursor();
    part.setPosition(10);
    part.setPosition(20, QTextCursor::KeepAnchor);
    Editor().setTextCursor(part);

    QTest::mouseClick(&Button("SpeedButtonCopy"), Qt::LeftButton);

    EXPECT_EQ(QGuiApplication::clipboard()->text(), Pane());
    EXPECT_FALSE(Editor().textCursor().hasSelection());
    EXPECT_EQ(Editor().textCursor().position(), 0);
    EXPECT_EQ(Status(), "Copied GT 001 CLEAN");
}

// Where people look for Copy: Ctrl+C in a patch list, where a row is no text, and Edit > Copy Sheet;
// the status bar says which patch went to the clipboard.
TEST_F(MainWindowTest, CtrlCInAListAndEditCopySheetCopyTheShownSheetAndSaySo)
{
    const fs::path file = OpenSampleCard();
    ClickRow(List(kGT), 2);
    ASSERT_TRUE(List(kGT).hasFocus());
    QGuiApplication::clipboard()->setText("clipboard before");
    PressKey(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), SampleSheet(kGT, 3, file));
    EXPECT_EQ(Status(), "Copied GT 003 BLUESY");
    EXPECT_EQ(List(kGT).selectedRow(), 2) << "the list stays as it was";

    ClickTab(kMC);
    QGuiApplication::clipboard()->setText("clipboard before");
    QAction& copySheet = WindowAction(*window, "CopySheet");
    EXPECT_EQ(copySheet.text(), "Copy &Sheet");
    ASSERT_TRUE(window->findChild<QMenu*>("Edit1")->actions().contains(&copySheet));
    copySheet.trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), SampleSheet(kMC, 1, file));
    EXPECT_EQ(Status(), "Copied MC 001 VOX WARM");
}

TEST_F(MainWindowTest, CopyButtonFollowsThePane)
{
    OpenSampleCard();
    Editor().setFocus();
    PressKey(Qt::Key_A, Qt::ControlModifier);
    PressKey(Qt::Key_Delete);
    EXPECT_TRUE(Pane().isEmpty());
    EXPECT_FALSE(Button("SpeedButtonCopy").isEnabled()) << "an empty pane has nothing to copy";
    PressKey(Qt::Key_X);
    EXPECT_EQ(Pane(), "x");
    EXPECT_TRUE(Button("SpeedButtonCopy").isEnabled());
    PressKey(Qt::Key_Backspace);
    EXPECT_FALSE(Button("SpeedButtonCopy").isEnabled());

    const fs::path unreadable = temp.Path() / "NOFILE" / "Effects3.br1";
    fs::create_directories(unreadable);
    OpenAccepting(unreadable);
    EXPECT_TRUE(Pane().isEmpty());
    EXPECT_FALSE(Button("SpeedButtonCopy").isEnabled()) << "a file that did not open gives nothing to copy";
}

struct EditKey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

void PrintTo(const EditKey& key, std::ostream* out)
{
    *out << key.name;
}

class EditKeysTest : public MainWindowTest, public ::testing::WithParamInterface<EditKey> { };

TEST_P(EditKeysTest, ChangeNothingWithAPatchListFocused)
{
    const fs::path file = OpenSampleCard();
    ClickRow(List(kGT), 2);
    ASSERT_TRUE(List(kGT).hasFocus());
    QGuiApplication::clipboard()->setText("clipboard before");

    PressKey(GetParam().key, GetParam().modifiers);

    EXPECT_EQ(QGuiApplication::clipboard()->text(), "clipboard before") << "a list copies no row";
    EXPECT_EQ(Pane(), SampleSheet(kGT, 3, file));
    EXPECT_EQ(List(kGT).count(), 80);
    EXPECT_EQ(List(kGT).selectedRow(), 2);
}

INSTANTIATE_TEST_SUITE_P(, EditKeysTest,
    ::testing::Values(EditKey {"CtrlX", Qt::Key_X, Qt::ControlModifier},
        EditKey {"Del", Qt::Key_Delete, Qt::NoModifier}, EditKey {"CtrlV", Qt::Key_V, Qt::ControlModifier}),
    [](const ::testing::TestParamInfo<EditKey>& key) { return std::string(key.param.name); });

TEST_F(MainWindowTest, EditKeysActOnTheFocusedPane)
{
    OpenSampleCard();
    Editor().setFocus();
    QTextCursor firstWord = Editor().textCursor();
    firstWord.setPosition(0);
    firstWord.setPosition(5, QTextCursor::KeepAnchor);
    Editor().setTextCursor(firstWord);

    PressKey(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Patch");
    PressKey(Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(Pane().startsWith(": GT01:"));
    PressKey(Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(Pane().startsWith("Patch: GT01:"));
    PressKey(Qt::Key_Delete);
    EXPECT_TRUE(Pane().startsWith("Patch GT01:")) << "Del without a selection deletes the next character";
}

// Ctrl+PgDn and Ctrl+PgUp turn the banks from the list or the pane, round the ends, as a click on a tab.
TEST_F(MainWindowTest, CtrlPageDownAndUpTurnTheBanks)
{
    const fs::path file = OpenSampleCard();
    const struct {
        QWidget* focus;
        Qt::Key key;
        int bank;
    } steps[] = {{&List(kGT), Qt::Key_PageDown, kMC}, {&Editor(), Qt::Key_PageDown, kLN},
        {&List(kLN), Qt::Key_PageUp, kMC}, {&List(kMC), Qt::Key_PageUp, kGT}, {&List(kGT), Qt::Key_PageUp, kMTK},
        {&List(kMTK), Qt::Key_PageDown, kGT}};
    for (const auto& step : steps) {
        step.focus->setFocus();
        PressKey(step.key, Qt::ControlModifier);
        EXPECT_EQ(Tabs().currentIndex(), step.bank);
        EXPECT_EQ(Pane(), SampleSheet(step.bank, 1, file));
        EXPECT_TRUE(List(step.bank).hasFocus());
    }
}

TEST_F(MainWindowTest, StatusBarDoubleClickRestoresTheStartSizeAndTheWindowKeepsItsMinimum)
{
    const QSize start = window->size();
    window->resize(700, 800);
    QTest::mouseDClick(window->statusBar(), Qt::LeftButton);
    EXPECT_EQ(window->size(), start);

    window->resize(100, 100);
    EXPECT_EQ(window->size(), QSize(370, 370));
}

TEST_F(MainWindowTest, ExitClosesTheWindow)
{
    WindowAction(*window, "ActionExit").trigger();
    EXPECT_FALSE(window->isVisible());
}

TEST_F(MainWindowTest, AnExceptionInAHandlerIsShownAndTheWindowGoesOn)
{
    ReportedExceptions().clear();
    drives->onScan = [] { throw std::runtime_error("the card reader hung up"); };

    QTest::mouseClick(&Button("ButtonOpen"), Qt::LeftButton);

    ASSERT_EQ(ReportedExceptions().size(), 1U);
    EXPECT_EQ(ReportedExceptions()[0], "the card reader hung up");
    ReportedExceptions().clear(); // read: the test main fails a test that leaves one
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the wait cursor is gone";
    EXPECT_TRUE(dialog.requests.empty());

    drives->onScan = nullptr;
    const fs::path file = OpenSampleCard();
    EXPECT_EQ(Pane(), SampleSheet(kGT, 1, file));
}

} // namespace
} // namespace sheetlark::testing
