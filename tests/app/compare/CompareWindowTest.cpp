// SPDX-License-Identifier: GPL-3.0-or-later
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "app/compare/ComparisonModel.h"
#include "app/window/PatchListBox.h"
#include "sheets/FileSheets.h"
#include "sheets/SheetComparison.h"
#include "tests/app/WindowFixture.h"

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

    SheetLines Lines(const PatchBanks& banks, const fs::path& file, int bank, int patch) const
    {
        const SongInfo song = SongRecord(kSampleSongName);
        const std::string name = file.string();
        return PatchSheetLines(SheetContext {bank, patch, song, name},
            banks[static_cast<std::size_t>(bank)][static_cast<std::size_t>(patch - 1)]);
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
    // that differ.
    void ExpectPairShown(const SheetLines& oldLines, const SheetLines& newLines) const
    {
        const ComparisonModel& model = Model();
        ASSERT_EQ(model.oldLines(), oldLines);
        ASSERT_EQ(model.newLines(), newLines);
        const std::vector<ComparisonRow> rows = CompareSheets(oldLines, newLines);
        ASSERT_EQ(model.rowCount(), static_cast<int>(rows.size()));
        for (int r = 0; r < model.rowCount(); ++r) {
            const ComparisonRow& row = rows[static_cast<std::size_t>(r)];
            const auto text = [](const SheetLines& lines, std::size_t line) {
                return line == kNoLine ? QString() : QString::fromStdString(lines[line]);
            };
            EXPECT_EQ(model.index(r, 0).data().toString(), text(oldLines, row.first)) << r;
            EXPECT_EQ(model.index(r, 1).data().toString(), text(newLines, row.second)) << r;
            EXPECT_EQ(model.index(r, 0).data(ComparisonModel::KindRole).toInt(), static_cast<int>(row.kind)) << r;
            for (int column = 0; column < 2; ++column)
                EXPECT_EQ(model.index(r, column).data(Qt::BackgroundRole).isValid(), row.kind != RowKind::Same)
                    << r << ' ' << column;
        }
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
    MainWindow fresh(*drives, dialog, browser);
    EXPECT_FALSE(WindowAction(fresh, "ActionCompare").isEnabled());
    EXPECT_FALSE(WindowAction(fresh, "ActionCompareWithFile").isEnabled());
    EXPECT_TRUE(WindowAction(*window, "ActionCompare").isEnabled());
    EXPECT_EQ(WindowAction(*window, "ActionCompare").shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
}

TEST_F(CompareWindowTest, CtrlDShowsTheChosenPatchOnBothSidesThenAnotherPatchOfTheFile)
{
    ClickRow(List(kGT), 3);
    PressKey(Qt::Key_D, Qt::ControlModifier);
    ASSERT_TRUE(Compare().isVisible());
    EXPECT_TRUE(Compare().isWindow());
    ExpectPairShown(Lines(sample, card, kGT, 4), Lines(sample, card, kGT, 4));
    EXPECT_FALSE(Part<QPushButton>("CopyComparison").isEnabled()) << "a patch against itself differs nowhere";
    EXPECT_EQ(Model().headerData(0, Qt::Horizontal).toString(), "Old: GT 004  LEADTONE\nBR0/Effects3.br1");
    EXPECT_TRUE(Part<QListWidget>("DifferingPatches").isHidden());

    // The last patch of the file: another algorithm, so lines of one side only as well as changed ones.
    auto& chooser = Part<QComboBox>("RightPatch");
    EXPECT_EQ(chooser.count(), effects_layout::kTotalPatches);
    QTest::keyClick(&chooser, Qt::Key_End);
    ExpectPairShown(Lines(sample, card, kGT, 4), Lines(sample, card, kMTK, 10));
    EXPECT_EQ(Model().headerData(1, Qt::Horizontal).toString(), "New: MTK 010  MASTER 1\nBR0/Effects3.br1");
    EXPECT_TRUE(Part<QPushButton>("CopyComparison").isEnabled());
}

TEST_F(CompareWindowTest, OnlyDifferencesHidesTheCommonRowsAndBringsThemBack)
{
    PressKey(Qt::Key_D, Qt::ControlModifier);
    QTest::keyClick(&Part<QComboBox>("RightPatch"), Qt::Key_Down); // GT 2
    const std::vector<ComparisonRow> rows = CompareSheets(Lines(sample, card, kGT, 1), Lines(sample, card, kGT, 2));
    const auto differing
        = std::count_if(rows.begin(), rows.end(), [](const ComparisonRow& row) { return row.kind != RowKind::Same; });
    ASSERT_GT(differing, 0);
    ASSERT_LT(differing, static_cast<long>(rows.size()));

    auto& toggle = Part<QCheckBox>("OnlyDifferences");
    QTest::mouseClick(&toggle, Qt::LeftButton);
    ASSERT_EQ(Model().rowCount(), differing);
    for (int r = 0; r < Model().rowCount(); ++r)
        EXPECT_NE(Model().index(r, 0).data(ComparisonModel::KindRole).toInt(), static_cast<int>(RowKind::Same));
    QTest::mouseClick(&toggle, Qt::LeftButton);
    ExpectPairShown(Lines(sample, card, kGT, 1), Lines(sample, card, kGT, 2));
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
    const std::string header = CaptionedListRow(kMTK, 10, sample[kMTK][9]);
    EXPECT_EQ(copied->text().toStdString(),
        ComparisonText(header, Lines(sample, card, kGT, 1), Lines(sample, card, kMTK, 10)));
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

TEST_F(CompareWindowTest, AnotherFileListsTheDifferingPatchesAndPickingOneChoosesItInTheMainWindow)
{
    const PatchBanks earlier = EarlierBanks();
    const fs::path snapshot = WriteEffectsFolder(temp.Path() / "2026-01-02_03-04-05", earlier, kSampleSongName);
    dialog.respond = AcceptFile(QString::fromStdString(snapshot.string()));
    WindowAction(*window, "ActionCompareWithFile").trigger();

    ASSERT_FALSE(dialog.requests.empty());
    EXPECT_EQ(dialog.requests.back().initialDir, QString::fromStdString(card.parent_path().string()));
    auto& differing = Part<QListWidget>("DifferingPatches");
    ASSERT_TRUE(differing.isVisible());
    ASSERT_EQ(differing.count(), 2);
    EXPECT_EQ(differing.item(0)->text(), "GT 003  OLDNAME") << "rows as the printer's diff heads them";
    EXPECT_EQ(differing.item(1)->text(), "MC 002  VOX AIR");
    ExpectPairShown(Lines(sample, card, kGT, 1), Lines(earlier, snapshot, kGT, 1));

    ChooseDifferingPatch(1);
    EXPECT_EQ(Tabs().currentIndex(), kMC);
    EXPECT_EQ(List(kMC).selectedRow(), 1);
    EXPECT_EQ(Pane(), ExpectedSheet(sample, kMC, 2, card, kSampleSongName));
    ExpectPairShown(Lines(sample, card, kMC, 2), Lines(earlier, snapshot, kMC, 2));
    EXPECT_EQ(
        Model().headerData(1, Qt::Horizontal).toString(), "New: MC 002  VOX AIR\n2026-01-02_03-04-05/Effects3.br1");

    // Against another file the right side follows the main selection to the same patch.
    ClickTab(kGT);
    ClickRow(List(kGT), 2);
    ExpectPairShown(Lines(sample, card, kGT, 3), Lines(earlier, snapshot, kGT, 3));
    EXPECT_EQ(differing.currentRow(), 0);

    QApplication::clipboard()->clear();
    QTest::mouseClick(&Part<QPushButton>("CopyComparison"), Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
        ComparisonText("GT 003  OLDNAME", Lines(sample, card, kGT, 3), Lines(earlier, snapshot, kGT, 3)));

    QTest::mouseClick(&Part<QPushButton>("OpenFileButton"), Qt::LeftButton);
    EXPECT_TRUE(differing.isHidden());
    ExpectPairShown(Lines(sample, card, kGT, 3), Lines(sample, card, kGT, 3));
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

TEST_F(CompareWindowTest, TintsComeFromThePalette)
{
    PressKey(Qt::Key_D, Qt::ControlModifier);
    QTest::keyClick(&Part<QComboBox>("RightPatch"), Qt::Key_End);
    QPalette dark = Compare().palette();
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    dark.setColor(QPalette::Highlight, QColor(10, 120, 200));
    Compare().setPalette(dark);

    int tinted = 0;
    for (int r = 0; r < Model().rowCount(); ++r) {
        const QModelIndex cell = Model().index(r, 0);
        if (cell.data(ComparisonModel::KindRole).toInt() != static_cast<int>(RowKind::Changed))
            continue;
        const QColor tint = cell.data(Qt::BackgroundRole).value<QBrush>().color();
        EXPECT_EQ(tint.rgb(), QColor(10, 120, 200).rgb()) << r;
        EXPECT_LT(tint.alpha(), 255) << "the base shows through, the text keeps its contrast";
        ++tinted;
    }
    EXPECT_GT(tinted, 0);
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
            QStringLiteral("old"), QStringLiteral("new"));
        model.setOnlyDifferences(true);
        model.setPalette(QPalette(Qt::darkGray));
        model.setOnlyDifferences(false);
        model.setSheets({}, {"Name: TWO"}, QStringLiteral("old"), QStringLiteral("new"));
        model.setSheets({}, {}, {}, {});
        model.setPalette(QPalette(Qt::white));
        EXPECT_EQ(model.rowCount(), 0);
    }
    qInstallMessageHandler(previous);
    EXPECT_TRUE(broken.empty()) << (broken.empty() ? std::string() : broken.front().toStdString());
}

} // namespace
} // namespace sheetlark::testing
