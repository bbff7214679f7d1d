// SPDX-License-Identifier: GPL-3.0-or-later
// Fills a 64 KiB tmpfs with snapshots until the store runs out of space. Needs root to mount the
// tmpfs; exit status 77 (skipped) elsewhere.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include "tests/archive/ArchiveFixtures.h"

namespace sheetlark {
namespace {

namespace fs = std::filesystem;
using namespace testing;

constexpr int kSkipped = 77;

fs::path fullVolume; // the mounted tmpfs

// Room for one snapshot of an effects file (33418 bytes) and a song file, not for two.
class SmallTmpfs {
public:
    explicit SmallTmpfs(const fs::path& mountPoint) : mountPoint_(mountPoint)
    {
        fs::create_directories(mountPoint);
        if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=0700") != 0)
            error_ = errno;
    }
    ~SmallTmpfs()
    {
        if (error_ == 0 && ::umount2(mountPoint_.c_str(), 0) != 0)
            ::umount2(mountPoint_.c_str(), MNT_DETACH);
    }
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;
    int Error() const { return error_; }

private:
    fs::path mountPoint_;
    int error_ = 0;
};

TEST(SnapshotNoSpace, AFullStoreSaysSoAndLeavesOnlyWholeSnapshots)
{
    CardFolder card;
    const fs::path root = fullVolume / "snapshots";
    TakeResult taken {TakeOutcome::Saved, {}, {}};
    int saved = 0;
    for (int i = 0; i < 20 && taken.outcome != TakeOutcome::Failed; ++i) {
        card.WriteEffects("FILL" + std::to_string(i));
        taken = SnapshotStore(root).Take(card.EffectsFile(), "MICRO_BR");
        saved += taken.outcome == TakeOutcome::Saved ? 1 : 0;
    }
    ASSERT_EQ(taken.outcome, TakeOutcome::Failed) << "64 KiB never filled";
    EXPECT_GE(saved, 1);
    EXPECT_EQ(taken.error, "cannot write the snapshot store '" + root.string() + "': No space left on device");
    EXPECT_EQ(HiddenEntriesBelow(root), std::vector<std::string> {});

    const SnapshotList list = SnapshotStore(root).List();
    ASSERT_EQ(list.snapshots.size(), static_cast<std::size_t>(saved)) << list.error;
    for (const Snapshot& snapshot : list.snapshots) {
        EXPECT_EQ(ReadBytes(snapshot.folder / "Effects3.br1").size(), effects_layout::kFileSize);
        EXPECT_EQ(ReadBytes(snapshot.folder / "SONGINF2.BR0"), ReadBytes(card.SongFile()));
    }
    EXPECT_EQ(EntriesOf(root / "MICRO_BR").size(), static_cast<std::size_t>(saved));
}

} // namespace
} // namespace sheetlark

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (::geteuid() != 0) {
        std::printf("skipped: mounting a small tmpfs needs root\n");
        return sheetlark::kSkipped;
    }
    const sheetlark::testing::TempDir dir;
    sheetlark::fullVolume = dir.Path() / "full";
    const sheetlark::SmallTmpfs tmpfs(sheetlark::fullVolume);
    if (tmpfs.Error() != 0) {
        std::printf("skipped: cannot mount a tmpfs: %s\n", std::strerror(tmpfs.Error()));
        return sheetlark::kSkipped;
    }
    return RUN_ALL_TESTS();
}
