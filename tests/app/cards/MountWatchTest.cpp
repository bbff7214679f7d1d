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
// How long a signal that should come may take.
constexpr int kSignalWaitMs = 5000;

// The test's own folders that are mount points now, as the mount table says.
std::string MountedNow(const std::vector<fs::path>& folders)
{
    std::ifstream table("/proc/self/mountinfo");
    const std::string text {std::istreambuf_iterator<char>(table), std::istreambuf_iterator<char>()};
    std::string mounted;
    for (const MountLine& mount : ParseMountTable(text)) {
        for (const fs::path& folder : folders) {
            if (mount.mountPoint == folder.string())
                mounted += (mounted.empty() ? "" : " ") + folder.filename().string();
        }
    }
    return mounted.empty() ? "none" : mounted;
}

// Each signal notes the table it announces. A signal without a change, or a second one for the same
// change, shows as a note that repeats the one before; the last change (a mount of its own) comes
// after all the others in the table's order, so once its signal is in, every earlier one is too.
TEST(MountWatch, EveryMountAndUnmountSignalsOnceAndNothingElseDoes)
{
    const testing::TempDir dir;
    const fs::path card = dir.Path() / "card";
    const fs::path last = dir.Path() / "last";
    fs::create_directories(card);
    fs::create_directories(last);
    MountWatch watch;
    ASSERT_TRUE(watch.isWatching());
    std::vector<std::string> notes;
    QObject::connect(&watch, &MountWatch::mountsChanged, [&] { notes.push_back(MountedNow({card, last})); });
    QSignalSpy changes(&watch, &MountWatch::mountsChanged);

    ASSERT_EQ(::mount("tmpfs", card.c_str(), "tmpfs", 0, "size=16k"), 0) << std::strerror(errno);
    EXPECT_TRUE(changes.wait(kSignalWaitMs)) << "a mount went unnoticed";
    ASSERT_EQ(::umount2(card.c_str(), 0), 0) << std::strerror(errno);
    EXPECT_TRUE(changes.wait(kSignalWaitMs)) << "the unmount after it went unnoticed";
    ASSERT_EQ(::mount("tmpfs", last.c_str(), "tmpfs", 0, "size=16k"), 0) << std::strerror(errno);
    while ((notes.empty() || notes.back() != "last") && changes.wait(kSignalWaitMs)) { }
    ::umount2(last.c_str(), 0);

    EXPECT_EQ(notes, (std::vector<std::string> {"card", "none", "last"}));
}

TEST(MountWatch, ATableThatCannotBeOpenedIsNotWatched)
{
    const MountWatch watch(QStringLiteral("/nonexistent/mountinfo"));
    EXPECT_FALSE(watch.isWatching());
}

// The namespace starts as a copy of the machine's mounts, among them the small file systems that
// other tests running at the same time mounted in their temporary folders. When such a test removes
// its folder, the kernel takes the copy out of this namespace as well: a real change of this table,
// which the test above would count as ours. Those copies are detached before watching.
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
