// SPDX-License-Identifier: GPL-3.0-or-later
// What the programs answer when standard output cannot take what they print (a full disk).
#include <algorithm>
#include <gtest/gtest.h>

#include "tests/support/Fixtures.h"
#include "tests/support/ProgramRun.h"

namespace sheetlark {
namespace {

namespace fs = std::filesystem;
using testing::RunProgram;

const std::string kPrint = SHEETLARK_PRINT_PROGRAM;
const std::string kSnapshot = SHEETLARK_SNAPSHOT_PROGRAM;

testing::ProgramRun RunIntoFullDisk(const std::string& program, std::vector<std::string> args)
{
    args.insert(args.begin(), {"-c", "exec \"$0\" \"$@\" >/dev/full", program});
    return RunProgram("/bin/sh", args, std::chrono::seconds(10));
}

TEST(WriteError, StatusSaysTroubleOrWhetherTheWorkWasDone)
{
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    const testing::TempDir dir;
    testing::WriteSampleCard(dir.Path() / "card");
    const std::string card = (dir.Path() / "card" / "ROLAND" / "BR0").string();
    const std::string effects = card + "/Effects3.br1";
    const std::string empty = (dir.Path() / "empty.br1").string();
    testing::WriteFile(empty, testing::EffectsFileBytes(testing::EmptyBanks()));
    const std::string root = (dir.Path() / "store").string();

    const struct {
        const char* what;
        std::string program;
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {"--find with a match: trouble, not \"no match\"", kPrint, {"--find", "a", effects}, 2},
        {"--diff of files that differ: trouble, not \"differ\"", kPrint, {"--diff", empty, effects}, 2},
        {"the sheets", kPrint, {effects}, 1},
        {"--list", kPrint, {"--list", effects}, 1},
        {"a snapshot saved", kSnapshot, {"--root", root, card}, 0},
        {"a snapshot unchanged", kSnapshot, {"--root", root, card}, 0},
        {"the snapshots listed", kSnapshot, {"--list", "--root", root}, 1},
    };
    for (const auto& c : cases) {
        const auto run = RunIntoFullDisk(c.program, c.args);
        ASSERT_TRUE(run.finished) << c.what;
        EXPECT_EQ(run.status, c.status) << c.what;
        EXPECT_NE(run.err.find(": cannot write the output: No space left on device\n"), std::string::npos)
            << c.what << ": " << run.err;
    }
    const auto list = RunProgram(kSnapshot, {"--list", "--root", root});
    EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), 1) << "the snapshot was kept once";
}

} // namespace
} // namespace sheetlark
