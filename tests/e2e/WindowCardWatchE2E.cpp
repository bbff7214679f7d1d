// SPDX-License-Identifier: GPL-3.0-or-later
// End to end, as root: the real window with the real LinuxDrives and its watch on the mount table.
// A FAT card image labelled MICRO_BR that is mounted after the window started makes the open dialog
// appear by itself in the card's ROLAND/BR0; and with a FUSE mount whose daemon is stopped, a change
// of the mount table still leaves the window answering. Exit status 77 (skipped) where root, loop
// devices or FUSE are missing.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include <QFile>
#include <QTest>
#include <QtGlobal>
#include <QTimer>

#include "app/platform/Application.h"
#include "app/window/MainWindow.h"
#include "app/window/StartUp.h"
#include "device/LinuxDrives.h"
#include "tests/app/WindowDoubles.h"
#include "tests/app/WindowFixture.h"
#include "tests/e2e/CardImage.h"
#include "tests/support/Fixtures.h"

namespace sheetlark::e2e {
namespace {

namespace fs = std::filesystem;

fs::path work; // holds card.img (MICRO_BR) and other.img (OTHER)

// How long the window may take to notice a mount, and how long a scan may take before the window
// counts as frozen.
constexpr auto kNoticeTime = std::chrono::seconds(10);
constexpr auto kFrozenAfter = std::chrono::seconds(20);

bool WaitFor(const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + kNoticeTime;
    while (!done() && std::chrono::steady_clock::now() < deadline)
        QTest::qWait(20);
    return done();
}

QString Native(const fs::path& path)
{
    return QFile::decodeName(path.c_str());
}

// The real drives, counting the scans that reach them.
class CountedDrives final : public DriveServices {
public:
    std::vector<std::string> MountedDrives() override
    {
        ++scans;
        return drives_.MountedDrives();
    }
    std::string DriveOfPath(const std::string& path) override { return drives_.DriveOfPath(path); }
    bool IsDrive(const std::string& drive) override { return drives_.IsDrive(drive); }
    bool DriveAnswers(const std::string& drive) override { return drives_.DriveAnswers(drive); }
    bool DriveRemovable(const std::string& drive) override { return drives_.DriveRemovable(drive); }
    std::optional<std::string> VolumeLabelOf(const std::string& drive) override { return drives_.VolumeLabelOf(drive); }

    int scans = 0;

private:
    LinuxDrives drives_;
};

// A window as the program starts it, shown, its first scan done.
struct StartedWindow {
    CountedDrives drives;
    const testing::TempDir home;
    testing::WindowDoubles doubles {home.Path()};
    testing::ResponderOpenDialog& dialog = doubles.dialog;
    MainWindow window {doubles.ServicesWith(drives)};

    StartedWindow()
    {
        WatchMountsForCards(window);
        window.show();
    }
    bool Started()
    {
        return QTest::qWaitForWindowActive(&window) && WaitFor([this] { return drives.scans > 0; });
    }
};

TEST(WindowWatchingMounts, ACardMountedAfterStartOpensTheDialogInItsFolder)
{
    StartedWindow started;
    ASSERT_TRUE(started.Started());
    ASSERT_TRUE(started.dialog.requests.empty()) << "a Micro BR card was mounted before the test";

    const LoopDevice loop(work / "card.img");
    const fs::path mountPoint = work / "media/MICRO BR card";
    const MountedCard card(loop.Node(), mountPoint);

    ASSERT_TRUE(WaitFor([&] { return !started.dialog.requests.empty(); })) << "the window did not notice the card";
    EXPECT_EQ(started.dialog.requests.front().initialDir, Native(mountPoint / "ROLAND/BR0"));
    EXPECT_EQ(started.dialog.requests.size(), 1U);
}

TEST(WindowWatchingMounts, AStoppedFuseMountDoesNotFreezeTheWindowWhenTheMountsChange)
{
    std::optional<StoppableFuseMount> stopped;
    try {
        stopped.emplace(work / "other.img", work / "media/stopped");
    } catch (const Unavailable& missing) {
        GTEST_SKIP() << missing.reason;
    }
    StartedWindow started;
    ASSERT_TRUE(started.Started());
    const int scansBefore = started.drives.scans;
    stopped->Stop();

    // Should the scan hang on the stopped daemon, the watchdog lets it go on so that the test can
    // report it and clean up.
    std::mutex lock;
    std::condition_variable finished;
    bool done = false;
    std::atomic<bool> frozen = false;
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> held(lock);
        if (!finished.wait_for(held, kFrozenAfter, [&] { return done; })) {
            frozen = true;
            stopped->Resume();
        }
    });

    {
        const TmpfsMounts change(work / "change", 1);
        EXPECT_TRUE(WaitFor([&] { return started.drives.scans > scansBefore; })) << "the change was not noticed";
        bool timerFired = false;
        QTimer::singleShot(0, &started.window, [&] { timerFired = true; });
        EXPECT_TRUE(WaitFor([&] { return timerFired; }));
    }
    {
        const std::lock_guard<std::mutex> held(lock);
        done = true;
    }
    finished.notify_one();
    watchdog.join();
    EXPECT_FALSE(frozen) << "the window froze on the stopped FUSE mount";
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

        const sheetlark::testing::TempDir folder;
        work = folder.Path();
        qputenv("XDG_CONFIG_HOME", QByteArray((work / "config").c_str()));
        MakeCardImage(work / "card.img", "MICRO_BR", work);
        MakeCardImage(work / "other.img", "OTHER", work);

        return sheetlark::testing::RunWindowTests(argc, argv);
    });
}
