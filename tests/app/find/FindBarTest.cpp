// SPDX-License-Identifier: GPL-3.0-or-later
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSet>
#include <QStringList>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>

#include "app/window/PatchListBox.h"
#include "tests/app/WindowFixture.h"
#include "tests/support/ProgramRun.h"

namespace sheetlark::testing {
namespace {

namespace fs = std::filesystem;

// Three patches of three banks whose names hold "lark" in different letter cases; 0xC4 is the
// recorder's A with diaeresis, two bytes in a UTF-8 line and one unit in the pane.
PatchBanks LarkBanks()
{
    PatchBanks banks = SampleCardBanks();
    SetName(banks[kGT][4], "SKYLARK");
    SetName(banks[kMC][2], "\xC4LARK");
    SetName(banks[kMTK][1], "LaRK");
    return banks;
}

class FindBarTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        card = WriteEffectsFolder(temp.Path() / "ROLAND" / "BR0", banks, kSampleSongName);
        OpenAccepting(card);
    }

    // Looks the widget up by object name on every call; a missing name throws instead of returning
    // null, so a renamed widget fails the test with its name rather than crashing on a null
    // reference.
    template <typename Widget> Widget& Part(const char* name) const
    {
        auto* found = window->findChild<Widget*>(QString::fromLatin1(name));
        if (!found)
            throw std::logic_error(std::string("the window has no ") + name);
        return *found;
    }
    QWidget& Bar() const { return Part<QWidget>("FindBar"); }
    QLineEdit& Field() const { return Part<QLineEdit>("FindField"); }
    QListWidget& Results() const { return Part<QListWidget>("FindResults"); }

    // Find does not clear the field, so a test that searches twice clears it first. Sending one
    // key per letter makes each letter a separate keystroke, and every keystroke refreshes the
    // results.
    void Find(const QString& text)
    {
        PressKey(Qt::Key_F, Qt::ControlModifier);
        // QTest's character keys are ASCII only; a letter beyond it is typed as a key with its text.
        for (const QChar letter : text)
            QTest::sendKeyEvent(QTest::Click, &Field(), Qt::Key_unknown, QString(letter), Qt::NoModifier);
    }

    // The first line of each result is the patch header, such as "GT 005  SKYLARK". Any lines
    // after the first newline are the matching lines, so section 0 keeps only the header.
    QStringList ResultPatches() const
    {
        QStringList rows;
        for (int row = 0; row < Results().count(); ++row)
            rows << Results().item(row)->text().section(QLatin1Char('\n'), 0, 0);
        return rows;
    }

    // The text the pane marks as found.
    QString Marked() const
    {
        // More than one mark, or none, gives text like "<0 marks>", so a failed comparison shows
        // the count instead of an empty string.
        const QList<QTextEdit::ExtraSelection> marks = Editor().extraSelections();
        return marks.size() == 1 ? marks.front().cursor.selectedText() : QStringLiteral("<%1 marks>").arg(marks.size());
    }

    // number is the patch number counting from 1, and selectedRow counts from 0, so patch 5 is row
    // 4. The pane must then show exactly the sheet for that patch.
    void ExpectChosen(int bank, int number) const
    {
        EXPECT_EQ(Tabs().currentIndex(), bank);
        EXPECT_EQ(List(bank).selectedRow(), number - 1);
        EXPECT_EQ(Pane(), ExpectedSheet(banks, bank, number, card, kSampleSongName));
    }

    // gtest builds a new fixture for each test, so every test writes and opens its own copy of
    // these banks.
    const PatchBanks banks = LarkBanks();
    fs::path card;
};

TEST_F(FindBarTest, CtrlFOpensTheFocusedFieldAboveTheLists)
{
    EXPECT_TRUE(Bar().isHidden());
    PressKey(Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(Bar().isVisible());
    EXPECT_TRUE(Field().hasFocus());
    // The bar's bottom edge lies above the tabs' top edge, so the bar sits over the lists and
    // spans their width.
    EXPECT_LT(Bar().geometry().bottom(), Tabs().geometry().top());
    EXPECT_EQ(Bar().width(), Tabs().width());

    // The window's edit keys, which serve the pane, leave the field its own.
    QApplication::clipboard()->setText(QStringLiteral("SKYLARK"));
    // Ctrl+V pastes "SKYLARK" into the field. Home and Delete then remove the S, which leaves
    // "KYLARK", and only SKYLARK contains that.
    PressKey(Qt::Key_V, Qt::ControlModifier);
    PressKey(Qt::Key_Home);
    PressKey(Qt::Key_Delete);
    EXPECT_EQ(Field().text(), "KYLARK");
    EXPECT_EQ(Results().count(), 1);
}

TEST_F(FindBarTest, EveryKeystrokeListsTheMatchingPatchesOfAllBanksWhateverTheCase)
{
    // "lar" matches all three names in bank order even though their letter cases differ.
    Find(QStringLiteral("lar"));
    EXPECT_EQ(
        ResultPatches(), (QStringList {"GT 005  SKYLARK", QString::fromUtf8("MC 003  \u00C4LARK"), "MTK 002  LaRK"}));
    // Everything after the header is the matching line, indented by two spaces.
    const QString first = Results().item(0)->text().section(QLatin1Char('\n'), 1);
    EXPECT_TRUE(first.startsWith(QLatin1String("  ")) && first.contains(QLatin1String("SKYLARK")))
        << first.toStdString();
    EXPECT_FALSE(Results().item(0)->toolTip().isEmpty());

    // "lark" still matches the same three. Backspace followed by "z" gives "larz", which matches
    // nothing, and the message label appears in place of results.
    QTest::keyClicks(&Field(), QStringLiteral("k"));
    EXPECT_EQ(Results().count(), 3);
    QTest::keyClick(&Field(), Qt::Key_Backspace);
    QTest::keyClicks(&Field(), QStringLiteral("z"));
    EXPECT_EQ(Results().count(), 0);
    EXPECT_TRUE(Part<QLabel>("FindMessage").isVisible());
}

TEST_F(FindBarTest, EveryMatchingLineIsListedAsTheFindPrinterPrintsItUnderACount)
{
    const struct {
        const char* text;
        const char* count;
    } cases[] = {{"lark", "3 patches, 3 lines"}, {"level", nullptr}, {"On", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Field().clear();
        Find(QString::fromLatin1(c.text));
        const ProgramRun printed = RunProgram(SHEETLARK_PRINT_PROGRAM, {"--find", c.text, card.string()});
        ASSERT_EQ(printed.status, 0) << printed.err;
        QString listed;
        int lines = 0;
        for (int row = 0; row < Results().count(); ++row) {
            // Each item plus a newline must reproduce the find printer's output byte for byte.
            // Here toStdString gives UTF-8, as the printer writes.
            listed += Results().item(row)->text() + QLatin1Char('\n');
            // An item holds a header and then one matching line per newline, so its newline count
            // is its number of lines. For "lark", three one-line items give "3 patches, 3 lines".
            lines += static_cast<int>(Results().item(row)->text().count(QLatin1Char('\n')));
        }
        EXPECT_EQ(listed.toStdString(), printed.out);
        const QString count = QStringLiteral("%1 patches, %2 lines").arg(Results().count()).arg(lines);
        EXPECT_EQ(Part<QLabel>("FindMessage").text(), c.count ? QString::fromLatin1(c.count) : count);
        EXPECT_TRUE(Part<QLabel>("FindMessage").isVisible());
        if (!c.count) {
            // "level" and "On" must each include a patch that has several matching lines, so the
            // line count and the patch count really differ.
            EXPECT_GT(lines, Results().count()) << "a patch with more than one matching line";
        }
    }
    Field().clear();
    Find(QStringLiteral("skylark"));
    // A single result uses the singular words.
    EXPECT_EQ(Part<QLabel>("FindMessage").text(), "1 patch, 1 line");
}

TEST_F(FindBarTest, TextOnlyInTheSongOrFolderLinesFindsNothing)
{
    // These strings appear only in the song line or the folder path (ROLAND/BR0). The lower-case
    // "br0" shows that a case-blind match still leaves the path out.
    for (const char* text : {"LARKSONG", "ROLAND", "br0"}) {
        Field().clear();
        Find(QString::fromLatin1(text));
        EXPECT_EQ(Results().count(), 0) << text;
    }
}

TEST_F(FindBarTest, EnterOrAClickChoosesThePatchAndMarksTheMatchInThePane)
{
    const struct {
        const char* name;
        const char* text;
        void (*take)(QLineEdit& field, QListWidget& results);
        int bank;
        int number;
        QString marked;
    } cases[] = {
        {"Enter takes the first", "lark",
            [](QLineEdit& field, QListWidget&) { QTest::keyClick(&field, Qt::Key_Return); }, kGT, 5,
            QStringLiteral("LARK")},
        {"Down, Enter takes the second; the mark skips the two-byte letter", "lark",
            [](QLineEdit& field, QListWidget&) {
                // The first Down chooses the first result and the second Down chooses the next. In
                // the pane, the two-byte letter must count as one unit, so the mark covers exactly
                // "LARK".
                QTest::keyClick(&field, Qt::Key_Down);
                QTest::keyClick(&field, Qt::Key_Down);
                QTest::keyClick(&field, Qt::Key_Return);
            },
            kMC, 3, QStringLiteral("LARK")},
        {"the letter itself is found and marked whole", "\u00E4la",
            [](QLineEdit& field, QListWidget&) { QTest::keyClick(&field, Qt::Key_Enter); }, kMC, 3,
            QString::fromUtf8("\u00C4LA")},
        {"a click takes the clicked", "lark",
            [](QLineEdit&, QListWidget& results) {
                // Clicks the centre of row 2, the third result, MTK 002.
                QTest::mouseClick(results.viewport(), Qt::LeftButton, Qt::NoModifier,
                    results.visualItemRect(results.item(2)).center());
            },
            kMTK, 2, QStringLiteral("LaRK")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Field().clear();
        Find(QString::fromUtf8(c.text));
        c.take(Field(), Results());
        ExpectChosen(c.bank, c.number);
        EXPECT_EQ(Marked(), c.marked);
        EXPECT_TRUE(Bar().isVisible()) << "the user may go on to the next result";
    }
}

TEST_F(FindBarTest, EscapeClosesTheBarAndKeepsTheChosenPatch)
{
    Find(QStringLiteral("lark"));
    // Three Downs reach the third result, MTK 002. Escape then returns focus to that bank's list.
    QTest::keyClick(&Field(), Qt::Key_Down);
    QTest::keyClick(&Field(), Qt::Key_Down);
    QTest::keyClick(&Field(), Qt::Key_Down);
    QTest::keyClick(&Field(), Qt::Key_Return);
    QTest::keyClick(&Field(), Qt::Key_Escape);
    EXPECT_TRUE(Bar().isHidden());
    ExpectChosen(kMTK, 2);
    EXPECT_TRUE(List(kMTK).hasFocus());
    EXPECT_EQ(Editor().extraSelections().size(), 0) << "Escape drops the marks of the search";

    // Choosing row 4 loads another sheet, which must carry no mark.
    ClickRow(List(kMTK), 4);
    EXPECT_EQ(Editor().extraSelections().size(), 0) << "another sheet drops the mark";
}

TEST_F(FindBarTest, TheCloseButtonClosesTheBarAsEscapeDoes)
{
    Find(QStringLiteral("lark"));
    QTest::keyClick(&Field(), Qt::Key_Return);
    // A mark must exist first, or the zero after the close would prove nothing.
    ASSERT_EQ(Editor().extraSelections().size(), 1);
    auto* close = Bar().findChild<QToolButton*>(QStringLiteral("FindClose"));
    ASSERT_NE(close, nullptr);
    EXPECT_FALSE(close->accessibleName().isEmpty());
    EXPECT_FALSE(close->icon().isNull());
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_TRUE(Bar().isHidden());
    EXPECT_EQ(Editor().extraSelections().size(), 0);
}

TEST_F(FindBarTest, TheArrowKeysShowEachResultAtOnceAndANewSearchDropsTheMark)
{
    Find(QStringLiteral("lark"));
    const struct {
        Qt::Key key;
        int bank;
        int number;
    } steps[] = {{Qt::Key_Down, kGT, 5}, {Qt::Key_Down, kMC, 3}, {Qt::Key_Down, kMTK, 2}, {Qt::Key_Up, kMC, 3}};
    for (const auto& step : steps) {
        // Moving through the results chooses each patch at once, without Enter, while the field
        // keeps focus. The mark is upper-cased because MTK's name is "LaRK".
        QTest::keyClick(&Field(), step.key);
        ExpectChosen(step.bank, step.number);
        EXPECT_EQ(Marked().toUpper(), "LARK");
        EXPECT_TRUE(Field().hasFocus());
    }
    // In the results list itself the arrows do the same.
    Results().setFocus();
    // After Up the current result is MC 003, so Down in the list moves to MTK 002.
    QTest::keyClick(&Results(), Qt::Key_Down);
    ExpectChosen(kMTK, 2);

    // The field now holds "larks", and that new search drops the old mark.
    QTest::keyClicks(&Field(), QStringLiteral("s"));
    EXPECT_EQ(Editor().extraSelections().size(), 0) << "the mark of the last search is gone";
}

// F3 and Shift+F3 go through every matching line of every result, round the ends.
TEST_F(FindBarTest, F3AndShiftF3VisitEveryMatchingLineInTurn)
{
    Find(QStringLiteral("level"));
    const QString count = Part<QLabel>("FindMessage").text(); // "N patches, M lines"
    // From text such as "2 patches, 5 lines", the part after ", " is "5 lines", and its first word
    // gives 5.
    const int lines = count.section(QStringLiteral(", "), 1).section(QLatin1Char(' '), 0, 0).toInt();
    // Since lines exceeds the result count, there are at least two lines, and visited[lines - 2]
    // below exists.
    ASSERT_GT(lines, Results().count()) << "a result with more than one line";
    // Tab, list row and pane block number together name a single matching line. The block number
    // tells apart the lines of one patch.
    const auto place = [this] {
        const QList<QTextEdit::ExtraSelection> marks = Editor().extraSelections();
        EXPECT_EQ(marks.size(), 1);
        EXPECT_EQ(marks.value(0).cursor.selectedText().toLower(), "level");
        return QStringLiteral("%1/%2/%3")
            .arg(Tabs().currentIndex())
            .arg(List(Tabs().currentIndex()).selectedRow())
            .arg(marks.value(0).cursor.block().blockNumber());
    };
    QStringList visited;
    for (int step = 0; step < lines; ++step) {
        PressKey(Qt::Key_F3);
        visited << place();
    }
    // A set as large as the list means each of the lines presses reached a different line, so
    // every line was visited.
    EXPECT_EQ(visited.size(), static_cast<int>(QSet<QString>(visited.begin(), visited.end()).size()))
        << visited.join(QLatin1Char(' ')).toStdString();
    PressKey(Qt::Key_F3);
    EXPECT_EQ(place(), visited.front()) << "after the last match comes the first";
    // Shift+F3 from the first match wraps back to the last, and a second Shift+F3 goes one further
    // back.
    PressKey(Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(place(), visited.back());
    PressKey(Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(place(), visited[lines - 2]);
    EXPECT_TRUE(Bar().isVisible());
}

TEST_F(FindBarTest, TheResultsShowMoreThanSevenRows)
{
    // Nine results can only be seen in full if the list is taller than seven rows.
    Find(QStringLiteral("GT0")); // the Patch lines of GT 001 to GT 009
    ASSERT_EQ(Results().count(), 9);
    int eight = 0;
    for (int row = 0; row < 8; ++row)
        eight += Results().sizeHintForRow(row);
    // The viewport must fit the summed heights of the first eight rows.
    EXPECT_GE(Results().viewport()->height(), eight);
    EXPECT_GT(Tabs().height(), Results().height() / 2) << "the lists keep room";
}

TEST_F(FindBarTest, OpeningAnotherFileFindsInIt)
{
    Find(QStringLiteral("lark"));
    ASSERT_EQ(Results().count(), 3);
    PatchBanks other = SampleCardBanks();
    SetName(other[2][6], "LARKS");
    // Bank index 2, patch index 6, appears as "LN 007". The folder has no song line.
    OpenAccepting(WriteEffectsFolder(temp.Path() / "OTHER", other, std::nullopt));
    // The field still holds "lark", and the results now come from the new file alone.
    PressKey(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(ResultPatches(), QStringList {"LN 007  LARKS"});
}

} // namespace
} // namespace sheetlark::testing
