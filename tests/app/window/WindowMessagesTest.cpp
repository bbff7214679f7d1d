// SPDX-License-Identifier: GPL-3.0-or-later
// What the window says about files it cannot show as effects files, and what it says before any file.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include "app/platform/BuildSettings.h"
#include "app/window/PatchListBox.h"
#include "tests/app/WindowFixture.h"

namespace sheetlark::testing {
namespace {

namespace fs = std::filesystem;

class WindowMessagesTest : public WindowTest {
protected:
    QString MessageBar() const { return MessageBarText(*window); }

    QStringList RecentFiles() const
    {
        QStringList files;
        for (const QAction* action : window->findChild<QMenu*>(QStringLiteral("OpenRecent"))->actions()) {
            if (action->data().isValid())
                files << action->data().toString();
        }
        return files;
    }
};

TEST_F(WindowMessagesTest, AFileOfTheWrongSizeIsShownWithTheWholeWarningAndIsNotRecent)
{
    const struct {
        const char* name;
        std::size_t size;
    } cases[] = {{"passwd", 1221}, {"empty", 0}, {"Effects3.br1", 33418 + 10}};
    for (const auto& c : cases) {
        const fs::path file = temp.Path() / c.name;
        WriteFile(file, Bytes(c.size, 'x'));
        OpenAccepting(file);
        EXPECT_EQ(List(kGT).count(), 80) << c.name << ": still shows what the file holds";
        EXPECT_EQ(MessageBar(),
            QStringLiteral("This is not a Micro BR effects file: it holds %1 bytes, and the recorder's holds 33418. "
                           "The sheets show its bytes as if it were one.")
                .arg(c.size));
        EXPECT_EQ(Status(), " MYCARD (" + QString::fromStdString(temp.Path().string()) + ")")
            << "the status bar keeps the volume text alone";
        EXPECT_TRUE(RecentFiles().isEmpty()) << c.name;
    }

    const fs::path good = WriteEffectsFolder(temp.Path() / "BR0", SampleCardBanks(), kSampleSongName);
    OpenAccepting(good);
    EXPECT_EQ(MessageBar(), "") << "the next good file takes the warning away";
    EXPECT_EQ(RecentFiles(), QStringList {QString::fromStdString(good.string())});
}

TEST_F(WindowMessagesTest, AFileThatCannotBeOpenedSaysWhyInFullUntilClosed)
{
    const fs::path good = WriteEffectsFolder(temp.Path() / "BR0", SampleCardBanks(), kSampleSongName);
    OpenAccepting(good);
    const QString status = Status();
    const fs::path folder = temp.Path() / "a folder with a long name that a status bar would cut off" / "Effects3.br1";
    fs::create_directories(folder);

    OpenAccepting(folder);
    EXPECT_EQ(MessageBar(), "Cannot open '" + QString::fromStdString(folder.string()) + "': Is a directory");
    EXPECT_EQ(Status(), status) << "the open file's volume stays";
    OpenAccepting(temp.Path() / "missing.br1");
    EXPECT_EQ(MessageBar(),
        "Cannot open '" + QString::fromStdString((temp.Path() / "missing.br1").string())
            + "': No such file or directory");

    QTest::mouseClick(window->findChild<QToolButton*>(QStringLiteral("MessageBarClose")), Qt::LeftButton);
    EXPECT_EQ(MessageBar(), "");
}

TEST_F(WindowMessagesTest, WebsiteFromTheBuildTreeOpensTheSourceManualAndSaysWhenNothingOpens)
{
    WindowAction(*window, "Website").trigger();
    ASSERT_EQ(browser.opened.size(), 1U);
    EXPECT_EQ(browser.opened[0], QUrl::fromLocalFile(QString::fromUtf8(build::kSourceManual)))
        << "the tests run from the build tree, where the configured page is not installed";
    EXPECT_TRUE(fs::is_regular_file(build::kSourceManual));
    EXPECT_EQ(MessageBar(), "");

    browser.answer = false;
    WindowAction(*window, "Website").trigger();
    EXPECT_EQ(
        MessageBar(), "Cannot show the manual: '" + QString::fromUtf8(build::kSourceManual) + "' could not be opened.");
}

TEST_F(WindowMessagesTest, TheEmptySheetAreaSaysHowToBeginUntilAFileOpens)
{
    const QString hint = Editor().placeholderText();
    EXPECT_TRUE(hint.contains("Open (Ctrl+O)")) << hint.toStdString();
    EXPECT_TRUE(hint.contains("drop an Effects3.br1 here")) << hint.toStdString();
    EXPECT_TRUE(hint.contains("insert the recorder's card")) << hint.toStdString();
    EXPECT_EQ(Status(), "") << "the status bar stays as the original leaves it";

    OpenAccepting(temp.Path() / "missing.br1");
    EXPECT_EQ(Editor().placeholderText(), hint) << "still nothing open";

    OpenAccepting(WriteEffectsFolder(temp.Path() / "BR0", SampleCardBanks(), kSampleSongName));
    Editor().clear();
    EXPECT_EQ(Editor().placeholderText(), "") << "a sheet the user emptied is no invitation to open a file";
}

// The real program, started as a user starts it from a terminal.
class WindowProgramTest : public ::testing::Test {
protected:
    // Starts the window program and waits until it writes a line of its own to standard error, or ends.
    QString FirstError(const QStringList& arguments, const QString& platform = QStringLiteral("offscreen"))
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_CONFIG_HOME", QString::fromStdString((temp.Path() / "config").string()));
        environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(temp.Path().string()));
        environment.remove("DISPLAY");
        environment.remove("WAYLAND_DISPLAY");
        if (platform.isEmpty())
            environment.remove("QT_QPA_PLATFORM");
        else
            environment.insert("QT_QPA_PLATFORM", platform);
        program.setProcessEnvironment(environment);
        program.setReadChannel(QProcess::StandardError);
        program.start(QStringLiteral(SHEETLARK_WINDOW_PROGRAM), arguments);
        EXPECT_TRUE(program.waitForStarted());
        QString lines;
        do {
            while (program.canReadLine()) {
                lines += QString::fromLocal8Bit(program.readLine());
                if (lines.startsWith("sheetlark: "))
                    return lines;
                lines.clear();
            }
        } while (program.waitForReadyRead());
        return lines + QString::fromLocal8Bit(program.readAll());
    }

    void Finish()
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
    }

    void TearDown() override { Finish(); }

    TempDir temp;
    QProcess program;
};

TEST_F(WindowProgramTest, AFileNamedOnTheCommandLineThatCannotOpenIsReportedOnStandardError)
{
    const fs::path missing = temp.Path() / "nonexistent-file";
    EXPECT_EQ(FirstError({QString::fromStdString(missing.string())}),
        "sheetlark: cannot open '" + QString::fromStdString(missing.string()) + "': No such file or directory\n");
    EXPECT_EQ(program.state(), QProcess::Running) << "the window shows the reason too and stays";
}

TEST_F(WindowProgramTest, QtsOwnOptionsPassWhileHelpAndVersionNeedNoDisplay)
{
    const QString missing = QString::fromStdString((temp.Path() / "nothing").string());
    EXPECT_EQ(FirstError({"-style", "Fusion", missing}),
        "sheetlark: cannot open '" + missing + "': No such file or directory\n");
    Finish();
    EXPECT_EQ(FirstError({"--platform", "offscreen", "-stylesheet", "/dev/null", missing}, {}),
        "sheetlark: cannot open '" + missing + "': No such file or directory\n");
    Finish();

    for (const char* option : {"--version", "--help"}) {
        FirstError({"-style", "Fusion", option}, {});
        ASSERT_TRUE(program.state() == QProcess::NotRunning || program.waitForFinished());
        EXPECT_EQ(program.exitCode(), 0) << option;
        const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
        EXPECT_TRUE(out.startsWith(option == std::string("--version") ? "sheetlark 1.01\n" : "Usage: sheetlark"))
            << out.toStdString();
    }
    for (const QString& platform : {QStringLiteral("offscreen"), QString()}) {
        EXPECT_EQ(FirstError({"--bogus"}, platform), "sheetlark: Unknown option 'bogus'.\n") << platform.toStdString();
        ASSERT_TRUE(program.state() == QProcess::NotRunning || program.waitForFinished());
        EXPECT_EQ(program.exitCode(), 2);
        EXPECT_TRUE(QString::fromLocal8Bit(program.readAllStandardError()).startsWith("usage: sheetlark [FILE]"));
        Finish();
    }
}

} // namespace
} // namespace sheetlark::testing
