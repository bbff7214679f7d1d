// SPDX-License-Identifier: GPL-3.0-or-later
// End to end, as root: the real window with the real LinuxDrives, and a FAT card image labelled
// MICRO_BR attached to a loop device and mounted. On its first activation the window opens its
// dialog in the card's ROLAND/BR0 by itself; once the effects file there is accepted, the status
// bar names the card and its mount point. Exit status 77 (skipped) where root, loop devices or
// FUSE are missing.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTest>
#include <QtGlobal>

#include "app/platform/Application.h"
#include "app/window/MainWindow.h"
#include "app/window/SimpleStatusBar.h"
#include "device/LinuxDrives.h"
#include "tests/app/WindowDoubles.h"
#include "tests/app/WindowFixture.h"
#include "tests/e2e/CardImage.h"
#include "tests/support/Fixtures.h"

namespace sheetlark::e2e {
namespace {

namespace fs = std::filesystem;

fs::path cardMountPoint;

// Lets the event loop run until done() holds or ten seconds have passed.
bool WaitFor(const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < deadline)
        QTest::qWait(20);
    return done();
}

QString Native(const fs::path& path)
{
    return QFile::decodeName(path.c_str());
}

TEST(WindowOnACard, OpensTheDialogInTheCardsFolderAndNamesTheCardInTheStatusBar)
{
    LinuxDrives drives;
    const testing::TempDir home;
    testing::WindowDoubles doubles(home.Path());
    testing::ResponderOpenDialog& dialog = doubles.dialog;
    // The user picks the effects file in the folder the dialog opened in; FAT shows its name in any
    // letter case.
    dialog.respond = [&dialog]() -> std::optional<QString> {
        const QDir folder(dialog.requests.back().initialDir);
        const QStringList names = folder.entryList({QStringLiteral("effects3.br1")}, QDir::Files);
        if (names.isEmpty())
            return std::nullopt;
        return folder.filePath(names.front());
    };
    MainWindow window(doubles.ServicesWith(drives));

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_TRUE(WaitFor([&] { return !dialog.requests.empty(); })) << "the window did not open its dialog";
    EXPECT_EQ(dialog.requests.front().initialDir, Native(cardMountPoint / "ROLAND/BR0"));

    ASSERT_TRUE(WaitFor([&] { return !testing::StatusText(window).isEmpty(); }));
    EXPECT_EQ(
        testing::StatusText(window), QStringLiteral(" MICRO_BR (") + Native(cardMountPoint) + QStringLiteral(")"));
    EXPECT_TRUE(testing::SheetEditor(window).toPlainText().contains(QString::fromLatin1(testing::kSampleSongName)))
        << "the sheet shows the song of the card's song file";
    EXPECT_EQ(dialog.requests.size(), 1U);
}

} // namespace
} // namespace sheetlark::e2e

int main(int argc, char** argv)
{
    using namespace sheetlark::e2e;
    return RunEndToEnd([&] {
        RequireCardTools();
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        ::testing::InitGoogleTest(&argc, argv);

        sheetlark::testing::TempDir work;
        MakeCardImage(work.Path() / "card.img", "MICRO_BR", work.Path());
        const LoopDevice loop(work.Path() / "card.img");
        cardMountPoint = work.Path() / "media/MICRO BR card";
        const MountedCard card(loop.Node(), cardMountPoint);
        std::printf("card image on %s mounted at '%s' by %s\n", loop.Node().c_str(), cardMountPoint.c_str(),
            card.ByFuse() ? "fusefat" : "the kernel's vfat");

        return sheetlark::testing::RunWindowTests(argc, argv);
    });
}
