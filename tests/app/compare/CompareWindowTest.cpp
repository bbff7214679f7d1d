// SPDX-License-Identifier: GPL-3.0-or-later
#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "app/compare/ComparisonModel.h"
#include "app/compare/Contrast.h"
#include "app/window/PatchListBox.h"
#include "archive/SnapshotStore.h"
#include "sheets/FileSheets.h"
#include "sheets/SheetComparison.h"
#include "tests/app/WindowFixture.h"
#include "tests/archive/ArchiveFixtures.h"

namespace sheetlark::testing {
namespace {

namespace fs = std::filesystem;

// The sample card as it was before the owner renamed GT 3 and turned a knob of MC 2.
PatchBanks EarlierBanks()
{
    PatchBanks banks = SampleCardBanks();
    SetName(banks[kGT][2], "OLDNAME");
    SetWord(banks[kMC][1], 14, 60); // the compressor's first knob
    return banks;
}

class CompareWindowTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        card = WriteEffectsFolder(temp.Path() / "ROLAND" / "BR0", sample, kSampleSongName);
        OpenAccepting(card);
    }

    SheetLines Lines(const PatchBanks& banks, const fs::path& file, int bank, int number) const
    {
        const SongInfo song = SongRecord(kSampleSongName);
        const std::string name = file.string();
        return PatchSheetLines(SheetContext {bank, number, song, name},
            banks[static_cast<std::size_t>(bank)][static_cast<std::size_t>(number - 1)]);
    }

    QWidget& Compare() const
    {
        auto* found = window->findChild<QWidget*>(QStringLiteral("CompareWindow"));
        if (!found)
            throw std::logic_error("no compare window");
        return *found;
    }
    template <typename Widget> Widget& Part(const char* name) const
    {
        auto* found = Compare().findChild<Widget*>(QString::fromLatin1(name));
        if (!found)
            throw std::logic_error(std::string("the compare window has no ") + name);
        return *found;
    }
    const ComparisonModel& Model() const
    {
        return *qobject_cast<const ComparisonModel*>(Part<QTableView>("ComparisonView").model());
    }

    // The view holds the engine's rows of the pair, each line on its side, and tints exactly the rows
    // that differ, which also say "changed" in words.
    void ExpectPairShown(const SheetLines& firstLines, const SheetLines& secondLines) const
    {
        const ComparisonModel& model = Model();
        ASSERT_EQ(model.firstLines(), firstLines);
        ASSERT_EQ(model.secondLines(), secondLines);
        const std::vector<ComparisonRow> rows = CompareSheets(firstLines, secondLines);
        ASSERT_EQ(model.rowCount(), static_cast<int>(rows.size()));
        for (int r = 0; r < model.rowCount(); ++r) {
            const ComparisonRow& row = rows[static_cast<std::size_t>(r)];
            const auto text = [](const SheetLines& lines, std::size_t line) {
                return line == kNoLine ? QString() : QString::fromStdString(lines[line]);
            };
            EXPECT_EQ(model.index(r, 0).data().toString(), text(firstLines, row.first)) << r;
            EXPECT_EQ(model.index(r, 1).data().toString(), text(secondLines, row.second)) << r;
            EXPECT_EQ(model.index(r, 0).data(ComparisonModel::kKindRole).toInt(), static_cast<int>(row.kind)) << r;
            const QString said = row.kind == RowKind::Same ? QString() : QStringLiteral("changed");
            EXPECT_EQ(model.headerData(r, Qt::Vertical).toString(), said) << r;
            for (int column = 0; column < 2; ++column) {
                EXPECT_EQ(model.index(r, column).data(Qt::BackgroundRole).isValid(), row.kind != RowKind::Same)
                    << r << ' ' << column;
                EXPECT_EQ(model.index(r, column).data(Qt::AccessibleDescriptionRole).toString(), said) << r;
            }
        }
    }

    QString Title(int side, int role = Qt::DisplayRole) const
    {
        return Model().headerData(side, Qt::Horizontal, role).toString();
    }

    void CompareWithFile(const fs::path& other)
    {
        dialog.respond = AcceptFile(QString::fromStdString(other.string()));
        WindowAction(*window, "ActionCompareWithFile").trigger();
    }

    void ChooseDifferingPatch(int row)
    {
        auto& list = Part<QListWidget>("DifferingPatches");
        QTest::mouseClick(
            list.viewport(), Qt::LeftButton, Qt::NoModifier, list.visualItemRect(list.item(row)).center());
    }

    const PatchBanks sample = SampleCardBanks();
    fs::path card;
};

TEST_F(CompareWindowTest, CompareNeedsAShownPatch)
{
    // A fresh window has nothing to compare; the fixture's open showed GT 1.
    MainWindow fresh(Services());
    EXPECT_FALSE(WindowAction(fresh, "ActionCompare").isEnabled());
    EXPECT_FALSE(WindowAction(fresh, "ActionCompareWithFile").isEnabled());
    EXPECT_TRUE(WindowAction(*window, "ActionCompare").isEnabled());
    EXPECT_EQ(WindowAction(*window, "ActionCompare").shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
}

TEST_F(CompareWindowTest, CtrlDOpensOnTheFirstDifferingPatchRemembersTheOtherSideAndEscapeCloses)
{
    ClickRow(List(kGT), 3);
    PressKey(Qt::Key_D, Qt::ControlModifier);
    ASSERT_TRUE(Compare().isVisible());
    EXPECT_TRUE(Compare().isWindow());
    QAccessibleInterface* named = QAccessible::queryAccessibleInterface(&Compare());
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->role(), QAccessible::Window);
    EXPECT_EQ(named->text(QAccessible::Name), "Compare Patches") << "a screen reader names the window";
    ExpectPairShown(Lines(sample, card, kGT, 4), Lines(sample, card, kGT, 1));
    EXPECT_TRUE(Part<QPushButton>("CopyComparison").isEnabled());
    // Two patches of one file: each side is named by its row.
    EXPECT_EQ(Title(0), "GT 004  LEADTONE\nCard now");
    EXPECT_EQ(Title(0, Qt::ToolTipRole), QString::fromStdString(card.string()));
    EXPECT_TRUE(Part<QListWidget>("DifferingPatches").isHidden());
    EXPECT_TRUE(Part<QLabel>("CompareSummary").isHidden());

    // The last patch of the file: another algorithm, so lines of one side only as well as changed ones.
    auto& chooser = Part<QComboBox>("RightPatch");
    EXPECT_EQ(chooser.count(), effects_layout::kTotalPatches);
    QTest::keyClick(&chooser, Qt::Key_End);
    ExpectPairShown(Lines(sample, card, kGT, 4), Lines(sample, card, kMTK, 10));
    EXPECT_EQ(Title(1), "MTK 010  MASTER 1\nCard now");

    QTest::keyClick(&Part<QTableView>("ComparisonView"), Qt::Key_Escape);
    EXPECT_FALSE(Compare().isVisible());
    window->activateWindow(); // as the window manager does when the compare window goes
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ClickRow(List(kGT), 0);
    PressKey(Qt::Key_D, Qt::ControlModifier);
    ASSERT_TRUE(Compare().isVisible());
    ExpectPairShown(Lines(sample, card, kGT, 1), Lines(sample, card, kMTK, 10));
}

TEST_F(CompareWindowTest, OnlyDifferencesShowsThePrintersHunksEachUnderItsBlockNamedInWords)
{
    // The first patch of the file whose differences from GT 1 fall into several hunks.
    const SheetLines oldLines = Lines(sample, card, kGT, 1);
    const std::vector<FileSheet> sheets
        = FileSheets(EffectsFileView {sample, SongRecord(kSampleSongName), card.string()});
    const auto several = std::find_if(sheets.begin(), sheets.end(), [&oldLines](const FileSheet& sheet) {
        return ComparisonHunks(CompareSheets(oldLines, sheet.lines), oldLines, sheet.lines).size() > 1;
    });
    ASSERT_NE(several, sheets.end());
    const SheetLines& newLines = several->lines;
    const std::vector<ComparisonRow> rows = CompareSheets(oldLines, newLines);
    const std::vector<ComparisonHunk> hunks = ComparisonHunks(rows, oldLines, newLines);

    PressKey(Qt::Key_D, Qt::ControlModifier);
    auto& chooser = Part<QComboBox>("RightPatch");
    QTest::keyClick(&chooser, Qt::Key_Home);
    for (auto s = sheets.begin(); s != several; ++s)
        QTest::keyClick(&chooser, Qt::Key_Down);
    ASSERT_EQ(Model().secondLines(), newLines);

    auto& toggle = Part<QCheckBox>("OnlyDifferences");
    QTest::mouseClick(&toggle, Qt::LeftButton);
    const auto& view = Part<QTableView>("ComparisonView");
    int shown = 0;
    for (const ComparisonHunk& hunk : hunks) {
        ASSERT_LT(shown, Model().rowCount());
        EXPECT_EQ(Model().index(shown, 0).data().toString().toStdString(), hunk.label) << "a heading, not @@";
        EXPECT_EQ(Model().index(shown, 0).data(ComparisonModel::kKindRole).toInt(), ComparisonModel::kHunkHeader);
        EXPECT_EQ(view.columnSpan(shown, 0), 2) << "the label heads both sides";
        ++shown;
        for (std::size_t r = hunk.firstRow; r < hunk.endRow; ++r, ++shown)
            EXPECT_EQ(Model().index(shown, 0).data(ComparisonModel::kKindRole).toInt(), static_cast<int>(rows[r].kind))
                << shown;
    }
    EXPECT_EQ(shown, Model().rowCount());
    QTest::mouseClick(&toggle, Qt::LeftButton);
    ExpectPairShown(oldLines, newLines);
    EXPECT_EQ(view.columnSpan(0, 0), 1);
}

TEST_F(CompareWindowTest, CopyPutsThePrintersDiffTextOnTheClipboardAsPlainTextOnly)
{
    PressKey(Qt::Key_D, Qt::ControlModifier);
    QTest::keyClick(&Part<QComboBox>("RightPatch"), Qt::Key_End);
    QApplication::clipboard()->clear();
    QTest::mouseClick(&Part<QPushButton>("CopyComparison"), Qt::LeftButton);

    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->formats(), QStringList {QStringLiteral("text/plain")});
    EXPECT_EQ(copied->text().toStdString(),
        ComparisonText(CaptionedListRow(kGT, 1, sample[kGT][0]) + " -> MTK 010  MASTER 1", Lines(sample, card, kGT, 1),
            Lines(sample, card, kMTK, 10)))
        << "the header names both patches, old first";
}

TEST_F(CompareWindowTest, LeftSideFollowsTheMainSelectionAndTheChosenRightSideStays)
{
    PressKey(Qt::Key_D, Qt::ControlModifier);
    QTest::keyClick(&Part<QComboBox>("RightPatch"), Qt::Key_End);
    ClickTab(kMC);
    ClickRow(List(kMC), 4);
    ExpectPairShown(Lines(sample, card, kMC, 5), Lines(sample, card, kMTK, 10));
    EXPECT_EQ(Pane(), ExpectedSheet(sample, kMC, 5, card, kSampleSongName)) << "the main window goes on browsing";
}

TEST_F(CompareWindowTest, AnotherFileOpensOnTheFirstDifferenceUnderASummaryOfEachDifferingPatch)
{
    // GT 1 is shown and is the same in both files; GT 3 and MC 2 differ.
    const PatchBanks earlier = EarlierBanks();
    const fs::path copy = WriteEffectsFolder(temp.Path() / "backup" / "BR0", earlier, kSampleSongName);
    CompareWithFile(copy);

    ASSERT_FALSE(dialog.requests.empty());
    EXPECT_EQ(dialog.requests.back().initialDir, QString::fromStdString(card.parent_path().string()));
    EXPECT_EQ(Part<QLabel>("CompareSummary").text(), "2 patches differ:");
    auto& differing = Part<QListWidget>("DifferingPatches");
    ASSERT_TRUE(differing.isVisible());
    ASSERT_EQ(differing.count(), 2);
    const std::string shownRow = CaptionedListRow(kGT, 3, sample[kGT][2]);
    EXPECT_EQ(differing.item(0)->text(), "GT 003  OLDNAME: Name BLUESY -> OLDNAME")
        << "the row as the printer's diff heads it, with the history's words for its changes";
    EXPECT_EQ(differing.item(1)->text(), "MC 002  VOX AIR: Sustain 45 -> 60");

    // The window and the main window are on the first patch that differs.
    EXPECT_EQ(differing.currentRow(), 0);
    EXPECT_EQ(List(kGT).selectedRow(), 2);
    EXPECT_EQ(Pane(), ExpectedSheet(sample, kGT, 3, card, kSampleSongName));
    ExpectPairShown(Lines(sample, card, kGT, 3), Lines(earlier, copy, kGT, 3));
    EXPECT_TRUE(Part<QPushButton>("CopyComparison").isEnabled());
    // Both folders are named BR0: the sides are told apart by what they are, the full paths by tooltips.
    EXPECT_EQ(Title(0).toStdString(), "This file: " + shownRow + "\nCard now");
    EXPECT_EQ(Title(0, Qt::ToolTipRole), QString::fromStdString(card.string()));
    EXPECT_TRUE(Title(1).startsWith("Other file: GT 003  OLDNAME\nEffects3.br1 in ")) << Title(1).toStdString();
    EXPECT_TRUE(Title(1).endsWith("/backup/BR0")) << Title(1).toStdString();
    EXPECT_EQ(Title(1, Qt::ToolTipRole), QString::fromStdString(copy.string()));

    ChooseDifferingPatch(1);
    EXPECT_EQ(Tabs().currentIndex(), kMC);
    EXPECT_EQ(List(kMC).selectedRow(), 1);
    EXPECT_EQ(Pane(), ExpectedSheet(sample, kMC, 2, card, kSampleSongName));
    ExpectPairShown(Lines(sample, card, kMC, 2), Lines(earlier, copy, kMC, 2));

    // Against another file the other side follows the main selection to the same patch.
    ClickTab(kGT);
    ClickRow(List(kGT), 2);
    ExpectPairShown(Lines(sample, card, kGT, 3), Lines(earlier, copy, kGT, 3));
    EXPECT_EQ(differing.currentRow(), 0);
    QApplication::clipboard()->clear();
    QTest::mouseClick(&Part<QPushButton>("CopyComparison"), Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
        ComparisonText("GT 003  OLDNAME", Lines(sample, card, kGT, 3), Lines(earlier, copy, kGT, 3)))
        << "as sheetlark-print --diff THIS OTHER heads it";

    // Swapped, the other file comes first, and the changes read the other way.
    QTest::mouseClick(&Part<QPushButton>("SwapSides"), Qt::LeftButton);
    ExpectPairShown(Lines(earlier, copy, kGT, 3), Lines(sample, card, kGT, 3));
    EXPECT_TRUE(Title(0).startsWith("Other file: GT 003  OLDNAME\n")) << Title(0).toStdString();
    EXPECT_EQ(Title(1).toStdString(), "This file: " + shownRow + "\nCard now");
    EXPECT_EQ(differing.item(0)->text(), "GT 003  BLUESY: Name OLDNAME -> BLUESY");
    EXPECT_EQ(differing.currentRow(), 0);
    QTest::mouseClick(&Part<QPushButton>("CopyComparison"), Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
        ComparisonText(shownRow, Lines(earlier, copy, kGT, 3), Lines(sample, card, kGT, 3)));

    // A copy that holds the same patches says so, and the shown patch stays.
    const fs::path same = WriteEffectsFolder(temp.Path() / "same" / "BR0", sample, kSampleSongName);
    dialog.respond = AcceptFile(QString::fromStdString(same.string()));
    QTest::mouseClick(&Part<QPushButton>("OtherFileButton"), Qt::LeftButton);
    EXPECT_EQ(Part<QLabel>("CompareSummary").text(), "No patch of the two files differs.");
    EXPECT_TRUE(differing.isHidden());
    ExpectPairShown(Lines(sample, card, kGT, 3), Lines(sample, same, kGT, 3));
    EXPECT_FALSE(Part<QPushButton>("CopyComparison").isEnabled());

    QTest::mouseClick(&Part<QPushButton>("OpenFileButton"), Qt::LeftButton);
    EXPECT_TRUE(differing.isHidden());
    EXPECT_TRUE(Part<QLabel>("CompareSummary").isHidden());
    ExpectPairShown(Lines(sample, card, kGT, 3), Lines(sample, card, kGT, 1));
}

// Which file is on which side and what heads it, in the cases where a rule of modification times, or
// of snapshots first, would disagree with the one the window keeps: a snapshot is Old beside a file,
// the earlier taken of two snapshots is Old, and two plain files are This file and Other file, in
// that order, however they were written.
TEST_F(CompareWindowTest, SidesAreNamedByWhatTheFilesAreNotByWhenTheyWereWritten)
{
    const fs::path copy = WriteEffectsFolder(temp.Path() / "backup" / "BR0", EarlierBanks(), kSampleSongName);
    int second = 0;
    const SnapshotStore store(doubles.snapshotRoot, {[&second] { return FixedTime(second); }});
    const auto snapshotOf = [&](const fs::path& file, int at) {
        second = at;
        const TakeResult taken = store.Take(file.string(), "MYCARD");
        EXPECT_EQ(taken.outcome, TakeOutcome::Saved);
        return taken.folder / "Effects3.br1";
    };
    const fs::path earlierSnapshot = snapshotOf(card, 0);
    const fs::path laterSnapshot = snapshotOf(copy, 3600);
    const auto cardTime = fs::last_write_time(card);
    const auto writtenAt = [](const fs::path& file, fs::file_time_type time) { fs::last_write_time(file, time); };

    const struct {
        const char* name;
        fs::path shown;
        fs::path other;
        fs::file_time_type otherWritten;
        const char* firstWord;
        const fs::path* first;
        const char* secondWord;
    } cases[] = {
        {"a copy written later", card, copy, cardTime + std::chrono::hours(1), "This file", &card, "Other file"},
        {"a copy written earlier, as touch leaves it", card, copy, cardTime - std::chrono::hours(1), "This file", &card,
            "Other file"},
        {"a copy written at the same time", card, copy, cardTime, "This file", &card, "Other file"},
        {"a snapshot written after the card's file", card, laterSnapshot, cardTime + std::chrono::hours(2), "Old",
            &laterSnapshot, "New"},
        {"the shown snapshot beside a newer file", earlierSnapshot, copy, cardTime + std::chrono::hours(3), "Old",
            &earlierSnapshot, "New"},
        {"two snapshots by the time they were taken, the later shown", laterSnapshot, earlierSnapshot,
            cardTime + std::chrono::hours(4), "Old", &earlierSnapshot, "New"},
        {"two snapshots, the earlier shown and written last", earlierSnapshot, laterSnapshot,
            cardTime - std::chrono::hours(4), "Old", &earlierSnapshot, "New"},
    };
    for (const auto& c : cases) {
        writtenAt(c.other, c.otherWritten);
        OpenAccepting(c.shown);
        CompareWithFile(c.other);
        const fs::path& secondFile = *c.first == c.shown ? c.other : c.shown;
        EXPECT_TRUE(Title(0).startsWith(QString::fromLatin1(c.firstWord) + ": "))
            << c.name << ": " << Title(0).toStdString();
        EXPECT_EQ(Title(0, Qt::ToolTipRole).toStdString(), c.first->string()) << c.name;
        EXPECT_TRUE(Title(1).startsWith(QString::fromLatin1(c.secondWord) + ": "))
            << c.name << ": " << Title(1).toStdString();
        EXPECT_EQ(Title(1, Qt::ToolTipRole).toStdString(), secondFile.string()) << c.name;
    }
}

TEST_F(CompareWindowTest, AFileThatDoesNotOpenOrACancelKeepsTheRightSide)
{
    PressKey(Qt::Key_D, Qt::ControlModifier);
    QTest::keyClick(&Part<QComboBox>("RightPatch"), Qt::Key_End);
    const struct {
        const char* name;
        ResponderOpenDialog::Responder respond;
        const char* message;
    } cases[] = {
        {"cancelled", CancelDialog(), ""},
        {"a folder", AcceptFile(QString::fromStdString(temp.Path().string())), "Cannot open"},
    };
    for (const auto& c : cases) {
        dialog.respond = c.respond;
        QTest::mouseClick(&Part<QPushButton>("OtherFileButton"), Qt::LeftButton);
        ExpectPairShown(Lines(sample, card, kGT, 1), Lines(sample, card, kMTK, 10));
        const QString message = QString::fromLatin1(c.message);
        EXPECT_EQ(Part<QLabel>("CompareMessage").text().left(message.size()), message) << c.name;
        EXPECT_TRUE(Part<QListWidget>("DifferingPatches").isHidden()) << c.name;
    }
}

TEST_F(CompareWindowTest, TintsStandApartFromTheBaseAndKeepTheTextReadableInLightAndDarkPalettes)
{
    PressKey(Qt::Key_D, Qt::ControlModifier);
    QTest::keyClick(&Part<QComboBox>("RightPatch"), Qt::Key_End); // changed rows and rows of one side
    const auto palette = [](QColor base, QColor text, QColor highlight, QColor mid) {
        QPalette colours;
        colours.setColor(QPalette::Base, base);
        colours.setColor(QPalette::Text, text);
        colours.setColor(QPalette::Highlight, highlight);
        colours.setColor(QPalette::Mid, mid);
        return colours;
    };
    const struct {
        const char* name;
        QPalette colours;
    } palettes[] = {
        {"light (Fusion)", palette(Qt::white, Qt::black, QColor(48, 140, 198), QColor(202, 202, 202))},
        {"light, pale highlight", palette(Qt::white, Qt::black, QColor(204, 232, 255), QColor(220, 220, 220))},
        {"dark (the one reported)",
            palette(QColor(36, 36, 36), QColor(252, 252, 252), QColor(42, 130, 218), QColor(50, 50, 50))},
        {"dark, deep highlight",
            palette(QColor(30, 30, 30), QColor(240, 240, 240), QColor(20, 40, 90), QColor(40, 40, 40))},
    };
    for (const auto& entry : palettes) {
        Compare().setPalette(entry.colours);
        const QColor base = entry.colours.color(QPalette::Base);
        const QColor text = entry.colours.color(QPalette::Text);
        std::set<int> kinds;
        for (int r = 0; r < Model().rowCount(); ++r) {
            for (int column = 0; column < 2; ++column) {
                const QModelIndex cell = Model().index(r, column);
                const QVariant background = cell.data(Qt::BackgroundRole);
                if (!background.isValid())
                    continue;
                kinds.insert(cell.data(ComparisonModel::kKindRole).toInt());
                const QColor tint = background.value<QBrush>().color();
                EXPECT_EQ(tint.alpha(), 255) << entry.name;
                EXPECT_GE(ContrastRatio(tint, base), 3.0) << entry.name << " row " << r;
                if (!cell.data().toString().isEmpty()) {
                    EXPECT_GE(ContrastRatio(text, tint), 4.5) << entry.name << " row " << r;
                }
            }
        }
        EXPECT_EQ(kinds.size(), 3U) << entry.name << ": changed rows and rows of either side only";
    }
}

// Pairs whose ratios are published (WCAG's definition, WebAIM's contrast checker), so that the tint
// checks above do not rest on the function they check.
TEST(ContrastRatio, GivesThePublishedRatios)
{
    const struct {
        const char* pair;
        QColor first;
        QColor second;
        double ratio;
    } cases[] = {
        {"white on black, the top of the scale", Qt::white, Qt::black, 21.0},
        {"black on white, in either order", Qt::black, Qt::white, 21.0},
        {"a colour on itself, the bottom", QColor(42, 130, 218), QColor(42, 130, 218), 1.0},
        {"#767676 on white, the palest grey for body text", QColor(0x76, 0x76, 0x76), Qt::white, 4.54},
        {"#0000FF on white, blue weighs least", QColor(0, 0, 255), Qt::white, 8.59},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(ContrastRatio(c.first, c.second), c.ratio, 0.005) << c.pair;
}

TEST(SideNameOf, NamesASideByItsRoleAndDateWithTheFullPathAsTooltip)
{
    const QString home = QDir::homePath();
    FileRole snapshot;
    snapshot.snapshot = SnapshotOrigin {"MICRO_BR", {2026, 12, 17, 8, 49, 5, 2}, std::nullopt};
    snapshot.onCard = true;
    FileRole card;
    card.onCard = true;
    const struct {
        QString file;
        const FileRole* role;
        QString name;
    } cases[] = {
        {"/store/MICRO_BR/2026-12-17_08-49-05-2/Effects3.br1", &snapshot, "Snapshot 2026-12-17 08:49 (MICRO_BR)"},
        {"/media/u/MICRO_BR/ROLAND/BR0/Effects3.br1", &card, "Card now"},
        {home + "/backup/BR0/Effects3.br1", nullptr, "Effects3.br1 in ~/backup/BR0"},
        {home + "/EFFECTS3.BR1", nullptr, "EFFECTS3.BR1 in ~"},
        {home + "x/BR0/Effects3.br1", nullptr, "Effects3.br1 in " + home + "x/BR0"},
        {"/srv/cards/BR0/Effects3.br1", nullptr, "Effects3.br1 in /srv/cards/BR0"},
    };
    for (const auto& c : cases) {
        const SideName name = SideNameOf(c.file, c.role ? *c.role : FileRole {});
        EXPECT_EQ(name.text, c.name) << c.file.toStdString();
        EXPECT_EQ(name.toolTip, c.file);
    }
}

// Qt's model checker follows the model through every change the compare window makes to it; each
// rule it finds broken is a warning, and a warning fails the test.
TEST(ComparisonModelTest, KeepsTheRulesOfAnItemModelThroughEveryChange)
{
    static std::vector<QString> broken;
    broken.clear();
    const QtMessageHandler previous
        = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
              if (type != QtDebugMsg && type != QtInfoMsg)
                  broken.push_back(message);
          });
    {
        ComparisonModel model;
        const QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
        model.setSheets({"Name: ONE", "Level: 10", "Tone: 3"}, {"Name: TWO", "Level: 10", "Tone: 3", "Mix: 1"},
            SideName {QStringLiteral("old"), {}}, SideName {QStringLiteral("new"), {}});
        model.setOnlyDifferences(true);
        model.setPalette(QPalette(Qt::darkGray));
        model.setOnlyDifferences(false);
        model.setSheets({}, {"Name: TWO"}, SideName {QStringLiteral("old"), {}}, SideName {QStringLiteral("new"), {}});
        model.setSheets({}, {}, {}, {});
        model.setPalette(QPalette(Qt::white));
        EXPECT_EQ(model.rowCount(), 0);
    }
    qInstallMessageHandler(previous);
    EXPECT_TRUE(broken.empty()) << (broken.empty() ? std::string() : broken.front().toStdString());
}

} // namespace
} // namespace sheetlark::testing
