// SPDX-License-Identifier: GPL-3.0-or-later
// The mount-table watch against the kernel: as root, in a mount namespace of its own (so that mounts
// made elsewhere on the machine cannot be mistaken for ours), a tmpfs is mounted and unmounted.
// Exit status 77 (skipped) without root or mount namespaces.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <unistd.h>
#include <vector>

#include <QCoreApplication>
#include <QSignalSpy>

#include "app/cards/MountWatch.h"
#include "device/MountTable.h"
#include "tests/support/Fixtures.h"

namespace sheetlark {
namespace {

namespace fs = std::filesystem;

constexpr int kSkipped = 77;
// How long a signal that should come may take, and how long one that should not come is awaited.
constexpr int kSignalWaitMs = 5000;
constexpr int kQuietWaitMs = 300;

TEST(MountWatch, EveryMountAndUnmountSignalsOnceAndNothingElseDoes)
{
    const testing::TempDir dir;
    MountWatch watch;
    ASSERT_TRUE(watch.isWatching());
    QSignalSpy changes(&watch, &MountWatch::mountsChanged);

    EXPECT_FALSE(changes.wait(kQuietWaitMs)) << "signals without a change";

    ASSERT_EQ(::mount("tmpfs", dir.Path().c_str(), "tmpfs", 0, "size=16k"), 0) << std::strerror(errno);
    EXPECT_TRUE(changes.wait(kSignalWaitMs)) << "a mount went unnoticed";
    EXPECT_FALSE(changes.wait(kQuietWaitMs)) << "one change signalled more than once";
    EXPECT_EQ(changes.count(), 1);

    ASSERT_EQ(::umount2(dir.Path().c_str(), 0), 0) << std::strerror(errno);
    EXPECT_TRUE(changes.wait(kSignalWaitMs)) << "the unmount after it went unnoticed";
    EXPECT_EQ(changes.count(), 2);
}

TEST(MountWatch, ATableThatCannotBeOpenedIsNotWatched)
{
    const MountWatch watch(QStringLiteral("/nonexistent/mountinfo"));
    EXPECT_FALSE(watch.isWatching());
}

// The namespace starts as a copy of the machine's mounts, among them the small file systems that
// other tests running at the same time mounted in their temporary folders. When such a test removes
// its folder, the kernel takes the copy out of this namespace as well: a real change of this table,
// which the quiet waits above would count as ours. Those copies are detached before watching.
void DetachTemporaryMounts()
{
    const std::string temporaryFolder = fs::temp_directory_path().string() + "/";
    std::ifstream table("/proc/self/mountinfo");
    const std::string text {std::istreambuf_iterator<char>(table), std::istreambuf_iterator<char>()};
    std::vector<std::string> mountPoints;
    for (const MountLine& mount : ParseMountTable(text)) {
        if (mount.mountPoint.starts_with(temporaryFolder))
            mountPoints.push_back(mount.mountPoint);
    }
    // Deepest first; a folder detached with its parent is simply gone by then.
    std::sort(mountPoints.rbegin(), mountPoints.rend());
    for (const std::string& mountPoint : mountPoints)
        ::umount2(mountPoint.c_str(), MNT_DETACH);
}

} // namespace
} // namespace sheetlark

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (::geteuid() != 0) {
        std::printf("skipped: mounting a tmpfs needs root\n");
        return sheetlark::kSkipped;
    }
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        std::printf("skipped: no private mount namespace: %s\n", std::strerror(errno));
        return sheetlark::kSkipped;
    }
    sheetlark::DetachTemporaryMounts();
    const QCoreApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
