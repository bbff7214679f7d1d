// SPDX-License-Identifier: GPL-3.0-or-later
// Relative names in a folder whose absolute name is longer than PATH_MAX: the programs open what the
// user named, relative to the working folder.
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/Fixtures.h"
#include "tests/support/ProgramRun.h"

namespace sheetlark {
namespace {

using testing::RunProgram;

const std::string kPrint = SHEETLARK_PRINT_PROGRAM;
const std::string kSnapshot = SHEETLARK_SNAPSHOT_PROGRAM;

constexpr int kLevels = 25;
const std::string kSegment(200, 'd');

// base/d.../d.../... kLevels deep, holding a card's effects file; made and removed through
// descriptors, since no name of it beyond PATH_MAX can be opened.
class DeepFolder {
public:
    explicit DeepFolder(const std::filesystem::path& base) : base_(base)
    {
        int fd = ::open(base.c_str(), O_RDONLY | O_DIRECTORY);
        for (int level = 0; level < kLevels && fd >= 0; ++level) {
            ::mkdirat(fd, kSegment.c_str(), 0700);
            const int next = ::openat(fd, kSegment.c_str(), O_RDONLY | O_DIRECTORY);
            ::close(fd);
            fd = next;
        }
        const testing::Bytes bytes = testing::EffectsFileBytes(testing::SampleCardBanks());
        const int file = fd < 0 ? -1 : ::openat(fd, "Effects3.br1", O_WRONLY | O_CREAT | O_EXCL, 0644);
        made_ = file >= 0 && ::write(file, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
        if (file >= 0)
            ::close(file);
        if (fd >= 0)
            ::close(fd);
    }
    ~DeepFolder() { RunProgram("/bin/rm", {"-rf", (base_ / kSegment).string()}); }
    DeepFolder(const DeepFolder&) = delete;
    DeepFolder& operator=(const DeepFolder&) = delete;

    bool Made() const { return made_; }

    // Runs program with args in the deepest folder: the test goes there for the run, since no shell
    // can change into it by name.
    testing::ProgramRun RunInside(const std::string& program, const std::vector<std::string>& args) const
    {
        const int back = ::open(".", O_RDONLY | O_DIRECTORY);
        bool inside = ::chdir(base_.c_str()) == 0;
        for (int level = 0; level < kLevels && inside; ++level)
            inside = ::chdir(kSegment.c_str()) == 0;
        testing::ProgramRun run;
        if (inside)
            run = RunProgram(program, args, std::chrono::seconds(20));
        if (::fchdir(back) != 0)
            std::abort();
        ::close(back);
        return run;
    }

private:
    std::filesystem::path base_;
    bool made_ = false;
};

TEST(DeepFolder, RelativeNamesOpenWhereAnAbsoluteNameWouldBeTooLong)
{
    static_assert(kLevels * (200 + 1) > PATH_MAX);
    const testing::TempDir dir;
    const DeepFolder deep(dir.Path());
    ASSERT_TRUE(deep.Made());

    const auto sheets = deep.RunInside(kPrint, {"--bank", "GT", "--patch", "1", "Effects3.br1"});
    EXPECT_EQ(sheets.status, 0) << sheets.err;
    EXPECT_EQ(sheets.err, "");
    EXPECT_NE(sheets.out.find("Folder: " + kSegment + "\n"), std::string::npos) << sheets.out.substr(0, 300);

    const auto diff = deep.RunInside(kPrint, {"--diff", "./Effects3.br1", "Effects3.br1"});
    EXPECT_EQ(diff.status, 0) << diff.err;

    const std::string root = (dir.Path() / "store").string();
    const auto taken = deep.RunInside(kSnapshot, {"--root", root, "."});
    EXPECT_EQ(taken.status, 0) << taken.err;
    EXPECT_EQ(taken.out.rfind("saved " + root + "/" + kSegment + " ", 0), 0u) << taken.out;
}

} // namespace
} // namespace sheetlark
