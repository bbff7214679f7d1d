// SPDX-License-Identifier: GPL-3.0-or-later
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <QToolButton>
#include <QUrl>
#include <QWheelEvent>

#include "app/platform/BuildSettings.h"
#include "app/platform/OpenDialog.h"
#include "app/window/PatchListBox.h"
#include "app/window/StartUp.h"
#include "app/window/ToolIcons.h"
#include "sheets/FileSheets.h"
#include "tests/app/WindowFixture.h"

namespace sheetlark::testing {
namespace {

namespace fs = std::filesystem;

// The sample card with a patch whose name holds a no-break space and other bytes of 0x80 to 0xFF.
PatchBanks HighByteBanks()
{
    // The name goes to index 2 of the GT bank, the patch the sheet calls GT03.
    PatchBanks banks = SampleCardBanks();
    // The literal is split after \xA0 because a hex escape takes every hex digit that follows, and
    // B is one; unsplit it would read as \xA0B.
    SetName(banks[kGT][2],
        "A\xA0"
        "B\xE9\xC4\x80\xFF");
    return banks;
}

// What the printer writes for one patch, without its final line end.
QString PrinterSheet(const PatchBanks& banks, int bank, int number, const fs::path& file, std::string_view song)
{
    // number is the 1-based patch number: the copy test clicks row 2 and expects the sheet for
    // number 3. pop_back drops the final line end, as the window's copy has none.
    const SongInfo record = SongRecord(song);
    const std::string fileName = file.string();
    std::string text = SheetsDocumentText(EffectsFileView {banks, record, fileName}, PatchSelection {bank, number});
    text.pop_back();
    return QString::fromStdString(text);
}

// Sends a drag and a drop of data to widget, as a file manager's drag does; true when the drop was taken.
bool Drop(QWidget& widget, const QMimeData& data)
{
    // A real drag only drops where the enter was accepted, so a refused enter returns false
    // without sending the drop.
    const QPoint at = widget.rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &drop);
    return drop.isAccepted();
}

class DesktopTest : public WindowTest {
protected:
    // Writes the sample folder under folder, opens it through the accepting dialog, and returns
    // the effects file's path.
    fs::path OpenCard(const PatchBanks& banks, const fs::path& folder)
    {
        const fs::path file = WriteEffectsFolder(folder, banks, kSampleSongName);
        OpenAccepting(file);
        return file;
    }

    QMenu& RecentMenu() const { return *window->findChild<QMenu*>(QStringLiteral("OpenRecent")); }

    // The entries as the menu shows them when it opens.
    QStringList RecentEntries() const
    {
        // Emitting aboutToShow makes the menu rebuild its entries, as when a user opens it. Only
        // entries that carry a path in data are listed; a disabled one is marked " (disabled)".
        emit RecentMenu().aboutToShow();
        QStringList entries;
        for (QAction* action : RecentMenu().actions()) {
            if (action->data().isValid())
                entries << action->data().toString() + (action->isEnabled() ? "" : " (disabled)");
        }
        return entries;
    }
};

TEST_F(DesktopTest, CopyGivesThePrintersTextExactlyAsPlainTextOnly)
{
    const PatchBanks banks = HighByteBanks();
    const fs::path file = OpenCard(banks, temp.Path() / "ROLAND" / "BR0");
    ClickRow(List(kGT), 2);

    QTest::mouseClick(&Button("SpeedButtonCopy"), Qt::LeftButton);

    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    // Only plain text is offered: no HTML or other format goes along with it.
    EXPECT_EQ(copied->formats(), QStringList {"text/plain"});
    EXPECT_EQ(copied->text().toStdString(), PrinterSheet(banks, kGT, 3, file, kSampleSongName).toStdString());
    EXPECT_TRUE(copied->text().contains(QChar(0xA0))) << "the no-break space stays one";

    // Ctrl+C on a selection in the pane: the same rule.
    Editor().setFocus();
    QTextCursor firstLine = Editor().textCursor();
    firstLine.movePosition(QTextCursor::Start);
    // Moving down two lines from the start selects the first line and the blank line after it,
    // hence the "\n\n" expected below.
    firstLine.movePosition(QTextCursor::Down, QTextCursor::KeepAnchor, 2);
    Editor().setTextCursor(firstLine);
    PressKey(Qt::Key_C, Qt::ControlModifier);
    copied = QGuiApplication::clipboard()->mimeData();
    EXPECT_EQ(copied->formats(), QStringList {"text/plain"});
    // The test expects 0xA0, 0xE9, 0xC4 and 0xFF as U+00A0, U+00E9, U+00C4 and U+00FF, and 0x80 as
    // U+20AC.
    EXPECT_EQ(copied->text(), QString::fromUtf8("Patch: GT03:A\u00a0B\u00e9\u00c4\u20ac\u00ff\n\n"));
}

TEST_F(DesktopTest, TextDroppedOnThePaneIsNotInserted)
{
    OpenCard(SampleCardBanks(), temp.Path() / "ROLAND" / "BR0");
    const QString before = Pane();
    QMimeData text;
    text.setText("dropped words");

    // The drop goes to the viewport, the widget inside a QPlainTextEdit that receives drag and
    // drop events.
    EXPECT_FALSE(Drop(*Editor().viewport(), text));
    EXPECT_EQ(Pane(), before);
}

TEST_F(DesktopTest, ADroppedFileOpensAndOtherDropsAreRefused)
{
    const fs::path file = WriteEffectsFolder(temp.Path() / "DROP", SampleCardBanks(), "DROPPED");
    QMimeData text;
    text.setText(QString::fromStdString(file.string()));
    EXPECT_FALSE(Drop(*window, text)) << "a text is no file";
    QMimeData remote;
    remote.setUrls({QUrl("https://example.org/Effects3.br1")});
    EXPECT_FALSE(Drop(*window, remote)) << "only local files";
    // No file opened from either refused drop, so the GT list is still empty.
    EXPECT_EQ(List(kGT).count(), 0);

    QMimeData local;
    local.setUrls({QUrl::fromLocalFile(QString::fromStdString(file.string()))});
    EXPECT_TRUE(Drop(*window, local));
    EXPECT_EQ(List(kGT).count(), 80);
    // A dropped file shows the sheet of the first GT patch, as the other ways of opening do.
    EXPECT_EQ(Pane(), ExpectedSheet(SampleCardBanks(), kGT, 1, file, "DROPPED"));
    EXPECT_TRUE(dialog.requests.empty()) << "a dropped file needs no dialog";
}

TEST_F(DesktopTest, StatusBarNamesOnlyTheFilesOwnVolume)
{
    OpenCard(SampleCardBanks(), temp.Path() / "ROLAND" / "BR0");
    // The status reads " LABEL (mount point)" for the volume that holds the file.
    ASSERT_EQ(Status(), " MYCARD (" + QString::fromStdString(temp.Path().string()) + ")");
    // A volume that cannot be probed, as a tmpfs or network mount: its mount point with no label.
    const fs::path shm = temp.Path() / "shm";
    // A drive added with a label that the expected status below leaves out.
    drives->AddDrive({shm.string(), "SHOULD NOT SHOW", true, false});

    OpenCard(SampleCardBanks(), shm);

    EXPECT_EQ(Status(), " (" + QString::fromStdString(shm.string()) + ")");
}

TEST_F(DesktopTest, WrongSizeOpensAndSaysSoAndControlCharactersNeverReachTheStatusBar)
{
    const fs::path folder = temp.Path() / "short";
    fs::create_directories(folder);
    // 1000 bytes, all spaces: a short file.
    WriteFile(folder / "Effects3.br1", Bytes(1000, 0x20));
    OpenAccepting(folder / "Effects3.br1");
    EXPECT_EQ(List(kGT).count(), 80) << "a short file still opens";
    EXPECT_TRUE(MessageBarText(*window).contains("it holds 1000 bytes, and the recorder's holds 33418"));

    OpenCard(SampleCardBanks(), temp.Path() / "exact");
    EXPECT_EQ(MessageBarText(*window), "");

    // The name holds an ESC and a CR. The message below shows each of them as U+FFFD, so neither
    // reaches the status text as it is.
    OpenAccepting(temp.Path() / "Eff\x1b[2Jcts\r.br1");
    EXPECT_TRUE(
        MessageBarText(*window).endsWith(QString::fromUtf8("/Eff\uFFFD[2Jcts\uFFFD.br1': No such file or directory")));
}

TEST_F(DesktopTest, TitleNamesTheOpenFilesFolderAndName)
{
    EXPECT_EQ(window->windowTitle(), "Sheetlark");
    OpenCard(SampleCardBanks(), temp.Path() / "ROLAND" / "BR0");
    // The title names the file's parent folder and the file, then the application name.
    EXPECT_EQ(window->windowTitle(), "BR0/Effects3.br1 - Sheetlark");
}

TEST_F(DesktopTest, OpenRecentListsOpenedFilesNewestFirstAndKeepsThem)
{
    const fs::path first = OpenCard(SampleCardBanks(), temp.Path() / "one");
    const fs::path second = OpenCard(SampleCardBanks(), temp.Path() / "two");
    // A file that fails to open is not added to the list.
    OpenAccepting(temp.Path() / "missing" / "Effects3.br1");
    const QString one = QString::fromStdString(first.string());
    const QString two = QString::fromStdString(second.string());
    EXPECT_EQ(RecentEntries(), QStringList({two, one})) << "only files that opened";

    fs::remove(first);
    emit RecentMenu().aboutToShow();
    // The missing file stays listed but disabled, and stays below the newer one.
    EXPECT_EQ(RecentEntries(), QStringList({two, one + " (disabled)"}));

    // Kept for the next window; with no card the dialog starts in the last file's folder.
    window.reset();
    window = std::make_unique<MainWindow>(Services());
    EXPECT_EQ(RecentEntries(), QStringList({two, one + " (disabled)"}));
    OpenCancelling();
    // With no card, the dialog starts in the folder of the newest file, two.
    EXPECT_EQ(dialog.requests.back().initialDir, QString::fromStdString(second.parent_path().string()));

    // The first action is the newest entry, two; triggering it opens that file.
    RecentMenu().actions().constFirst()->trigger();
    EXPECT_EQ(window->windowTitle(), "two/Effects3.br1 - Sheetlark");
    window->findChild<QAction*>(QStringLiteral("ClearRecent"))->trigger();
    EXPECT_TRUE(RecentEntries().isEmpty());
}

// A window started on the file it showed last, as from the command line, has nothing to write.
TEST_F(DesktopTest, OpeningTheNewestRecentFileInANewWindowLeavesTheSettingsFileAlone)
{
    const fs::path first = OpenCard(SampleCardBanks(), temp.Path() / "one");
    window.reset();
    // The settings file's modification time shows whether anything was written.
    const auto written = [&] { return fs::last_write_time(doubles.settingsFile); };
    const auto before = written();

    window = std::make_unique<MainWindow>(Services());
    OpenAccepting(first);
    QCoreApplication::processEvents(); // the settings write themselves from the event loop
    // Opening the newest file again changes nothing in the list, so nothing is written.
    EXPECT_EQ(written(), before);

    const fs::path second = OpenCard(SampleCardBanks(), temp.Path() / "two");
    window.reset();
    // Opening a different file changes the list, so destroying the window writes the settings.
    EXPECT_NE(written(), before);
    window = std::make_unique<MainWindow>(Services());
    EXPECT_EQ(RecentEntries(),
        QStringList({QString::fromStdString(second.string()), QString::fromStdString(first.string())}));
}

TEST_F(DesktopTest, StandardKeysOpenExitAndShowTheManual)
{
    PressKey(Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(dialog.requests.size(), 1U) << "Ctrl+O opens";
    PressKey(Qt::Key_F1);
    ASSERT_EQ(browser.opened.size(), 1U) << "F1 shows the manual";
    for (const char* menu : {"File1", "Help"})
        EXPECT_TRUE(window->findChild<QMenu*>(QString::fromLatin1(menu))->title().startsWith('&')) << menu;
    PressKey(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(window->isVisible()) << "Ctrl+Q exits";
}

TEST_F(DesktopTest, ZoomChangesThePaneFontAndIsKept)
{
    OpenCard(SampleCardBanks(), temp.Path() / "ROLAND" / "BR0");
    // Each Ctrl+Plus adds a pixel and Ctrl+Minus takes one away: 11 becomes 13 after two presses,
    // then 12.
    EXPECT_EQ(Editor().font().pixelSize(), 11) << "the normal size is the pane's size of old";
    PressKey(Qt::Key_Plus, Qt::ControlModifier);
    PressKey(Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(Editor().font().pixelSize(), 13);
    PressKey(Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(Editor().font().pixelSize(), 12);
    // The arguments are position, global position, no pixel delta, an angle delta of 120 upward
    // (one notch), no buttons, Ctrl held, no scroll phase, not inverted. It takes 12 to 13.
    QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
        Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(Editor().viewport(), &wheel);
    EXPECT_EQ(Editor().font().pixelSize(), 13) << "Ctrl+wheel zooms too";

    window.reset();
    window = std::make_unique<MainWindow>(Services());
    EXPECT_EQ(Editor().font().pixelSize(), 13) << "the zoom is kept";
    // Reset returns the font to the normal 11 pixels.
    WindowAction(*window, "ZoomReset").trigger();
    EXPECT_EQ(Editor().font().pixelSize(), 11);
}

TEST(StartSizeTest, FitsTheScreensAvailableArea)
{
    // In a 640x512 area the height drops from 670 to 464, and in a 300-wide area the width drops
    // from 370 to 284. The fitted size thus stays smaller than the area, not equal to it.
    const struct {
        const char* catches;
        QRect available;
        QSize size;
    } cases[] = {
        {"a screen with room keeps the usual size", QRect(0, 0, 1280, 1024), QSize(370, 670)},
        {"1280x1024 at scale 2 is 640x512 logical", QRect(0, 0, 640, 512), QSize(370, 464)},
        {"a narrow screen narrows the window", QRect(0, 0, 300, 900), QSize(284, 670)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FittedStartSize(c.available, QSize(370, 670)), c.size) << c.catches;
}

// The drawings are painted when first asked for; they must then be there at every size, with a disabled
// look of their own (the Copy button starts disabled). The offscreen platform has no icon theme, so
// these are the drawings.
TEST(ToolIconsTest, DrawingsHaveEachSizeAndADisabledLook)
{
    const struct {
        const char* name;
        QIcon icon;
        QList<QSize> sizes;
    } icons[] = {{"open", OpenFileIcon(), {{16, 16}, {32, 32}}}, {"copy", CopyTextIcon(), {{16, 16}, {32, 32}}},
        {"application", ApplicationIcon(), {{16, 16}, {32, 32}, {48, 48}, {64, 64}}}};
    for (const auto& [name, icon, sizes] : icons) {
        EXPECT_FALSE(icon.isNull()) << name;
        EXPECT_EQ(icon.availableSizes(), sizes) << name;
        for (const QSize& size : sizes) {
            const QImage normal = icon.pixmap(size, 1.0).toImage();
            EXPECT_EQ(normal.size(), size) << name;
            // The pixel is checked a little below the centre, at (8, 10) for 16x16, where a
            // transparent pixmap would give 0.
            EXPECT_NE(normal.pixel(size.width() / 2, size.height() / 2 + size.height() / 8), 0u) << name << " is drawn";
            // The disabled pixmap must differ from the normal one at every size.
            EXPECT_NE(icon.pixmap(size, 1.0, QIcon::Disabled).toImage(), normal) << name;
        }
    }
}

TEST(WindowArgumentsTest, HelpVersionFileAndBadUsage)
{
    const auto parse = [](QStringList args) {
        // The program path goes first, where the argument list's first entry is expected.
        args.prepend("/usr/bin/sheetlark");
        return ParseWindowArguments(args);
    };
    EXPECT_EQ(parse({"--version"}).output, "sheetlark 1.01\n");
    EXPECT_EQ(parse({"--version"}).exitStatus, 0);
    EXPECT_TRUE(parse({"--help"}).output.contains("Usage: sheetlark"));
    EXPECT_EQ(parse({"/card/Effects3.br1"}).fileName, "/card/Effects3.br1");
    EXPECT_FALSE(parse({"/card/Effects3.br1"}).exitStatus);
    // An unknown option, or more than one file, exits with status 2.
    EXPECT_EQ(parse({"--bogus"}).exitStatus, 2);
    EXPECT_EQ(parse({"a", "b"}).exitStatus, 2);
}

TEST(TypedNameTest, ANameMatchesInAnyCaseAndTheDefaultExtensionIsAddedOnlyWhenTheNameIsNoFile)
{
    const QStringList files
        = {"/c/Effects3.BR1", "/c/gig-2024.br1", "/c/Effects3.br1.bak", "/c/Effects2", "/d/Effects3.br1"};
    // exists matches exactly. ignoringCase returns the first file whose name matches in any case;
    // together the two stand in for the filesystem.
    const auto exists = [&files](const QString& name) { return files.contains(name); };
    const auto ignoringCase = [&files](const QString& name) -> std::optional<QString> {
        for (const QString& file : files) {
            if (file.compare(name, Qt::CaseInsensitive) == 0)
                return file;
        }
        return std::nullopt;
    };
    const struct {
        const char* typed;
        std::optional<QString> file;
    } cases[] = {
        {"/c/Effects3", "/c/Effects3.BR1"},
        {"/d/Effects3", "/d/Effects3.br1"},
        {"/c/Effects2", "/c/Effects2"},
        {"/c/gig-2024.br1", "/c/gig-2024.br1"},
        {"/c/Effects3.br1.bak", "/c/Effects3.br1.bak"},
        {"/c/Effects3.br1", "/c/Effects3.BR1"}, // Enter on the proposed name where the file has another case
        {"/d/EFFECTS3.BR1", "/d/Effects3.br1"},
        {"/c/none.txt", std::nullopt},
        {"/c/none", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResolveTypedName(c.typed, "BR1", exists, ignoringCase), c.file) << c.typed;
}

TEST(CommandLineFileTest, OpensAtStartInsteadOfTheCardDialogAndSaysWhyWhenItCannot)
{
    TempDir temp;
    const fs::path file = WriteEffectsFolder(temp.Path() / "gig", SampleCardBanks(), "GIG");
    FakeDrives drives {{{"/media/card", "MICRO_BR"}}};
    WindowDoubles doubles(temp.Path());
    const ResponderOpenDialog& dialog = doubles.dialog;

    // The file is opened before the window is shown. Activation still scans once but opens no
    // dialog.
    MainWindow opened(doubles.ServicesWith(drives));
    opened.openFile(QString::fromStdString(file.string()));
    opened.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&opened));
    QTRY_COMPARE(drives.Scans(), 1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialog.requests.empty()) << "the named file, not the card's dialog";
    EXPECT_EQ(PatchList(opened, 0).count(), 80);

    MainWindow failed(doubles.ServicesWith(drives));
    failed.openFile(QString::fromStdString((temp.Path() / "nothing.br1").string()));
    // A file that cannot be opened is reported with its path and the system's error, and the lists
    // stay empty.
    EXPECT_TRUE(MessageBarText(failed).endsWith("/nothing.br1': No such file or directory"));
    EXPECT_EQ(PatchList(failed, 0).count(), 0);
}

} // namespace
} // namespace sheetlark::testing
