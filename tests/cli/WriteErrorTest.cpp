// SPDX-License-Identifier: GPL-3.0-or-later
// What the programs answer when standard output cannot take what they print: a full disk, or a
// reader that goes away after the first byte (`| head -c1`).
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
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

// Runs program with standard output into a pipe of one page that is closed after its first byte is
// read, as `| head -c1` does, and collects standard error. SIGPIPE is set back to its default in the
// child, whatever the test runner ignores, so that only the program itself can keep it from ending.
testing::ProgramRun RunIntoClosedPipe(const std::string& program, const std::vector<std::string>& args)
{
    std::array<int, 2> out {};
    std::array<int, 2> err {};
    if (::pipe2(out.data(), O_CLOEXEC) != 0 || ::pipe2(err.data(), O_CLOEXEC) != 0)
        return {};
    ::fcntl(out[1], F_SETPIPE_SZ, 4096);
    std::vector<std::string> words {program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::signal(SIGPIPE, SIG_DFL);
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(err[1], STDERR_FILENO);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    testing::ProgramRun run;
    std::array<char, 4096> buffer {};
    pollfd first {out[0], POLLIN, 0};
    if (::poll(&first, 1, 10000) == 1 && ::read(out[0], buffer.data(), 1) == 1)
        run.out.assign(buffer.data(), 1);
    ::close(out[0]);
    pollfd rest {err[0], POLLIN, 0};
    for (ssize_t got = 1; got > 0 && ::poll(&rest, 1, 10000) == 1;) {
        got = ::read(err[0], buffer.data(), buffer.size());
        if (got > 0)
            run.err.append(buffer.data(), static_cast<std::size_t>(got));
    }
    ::close(err[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.finished = true;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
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

// Outputs larger than the pipe: the program is not ended by SIGPIPE (status 141 in a shell, and no
// word) but says why and gives the status it promises.
TEST(WriteError, AReaderThatGoesAwayIsAWriteError)
{
    const testing::TempDir dir;
    testing::WriteSampleCard(dir.Path() / "card");
    const std::string effects = (dir.Path() / "card" / "ROLAND" / "BR0" / "Effects3.br1").string();
    const std::string empty = (dir.Path() / "empty.br1").string();
    testing::WriteFile(empty, testing::EffectsFileBytes(testing::EmptyBanks()));

    const struct {
        const char* what;
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {"the sheets", {effects}, 1},
        {"the sheets as JSON", {"--format", "json", effects}, 1},
        {"--diff of files that differ", {"--diff", empty, effects}, 2},
        {"--find with matches", {"--find", "a", effects}, 2},
    };
    for (const auto& c : cases) {
        const auto run = RunIntoClosedPipe(kPrint, c.args);
        EXPECT_EQ(run.out.size(), 1u) << c.what;
        EXPECT_EQ(run.status, c.status) << c.what;
        EXPECT_EQ(run.err, "sheetlark-print: cannot write the output: Broken pipe\n") << c.what;
    }
}

} // namespace
} // namespace sheetlark
