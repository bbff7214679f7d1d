// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/SnapshotCommand.h"

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <random>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/Fixtures.h"
#include "tests/support/ProgramRun.h"

namespace sheetlark {
namespace {

namespace fs = std::filesystem;
using testing::RunProgram;
using testing::TempDir;

const std::string kProgram = SHEETLARK_SNAPSHOT_PROGRAM;

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty result rather
// than an error, so a missing snapshot copy fails the comparison that follows.
testing::Bytes ReadAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return testing::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Splits on '\n' with no empty last entry for a trailing newline: "x\ny\n" gives {"x", "y"},
// "x\ny" gives the same, "a\n\nb" keeps the empty middle line, and "" gives no lines.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at));
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

// Each test gets a fresh temporary folder with the sample card written under "card"; snapshots go
// to "store" beside it, so runs never share a store.
class SnapshotProgramTest : public ::testing::Test {
protected:
    void SetUp() override { testing::WriteSampleCard(dir.Path() / "card"); }
    fs::path CardFolder() const { return dir.Path() / "card" / "ROLAND" / "BR0"; }
    std::string Root() const { return (dir.Path() / "store").string(); }

    TempDir dir;
};

// One take saves, a second take of the same bytes reports "unchanged" with the same folder,
// changed bytes save a new folder, and --list prints newest first.
TEST_F(SnapshotProgramTest, SavesOnceThenAnswersUnchangedAndListsNewestFirst)
{
    const auto first = RunProgram(kProgram, {"--root", Root(), CardFolder().string()});
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.err, "");
    ASSERT_EQ(first.out.rfind("saved " + Root() + "/BR0/", 0), 0u) << first.out;
    // Strips the six characters of "saved " and the trailing newline: "saved /s/BR0/x\n" (15
    // characters) gives substr(6, 8), "/s/BR0/x".
    const std::string folder = first.out.substr(6, first.out.size() - 7);
    EXPECT_EQ(first.out, "saved " + folder + "\n");
    EXPECT_TRUE(fs::exists(fs::path(folder) / "Effects3.br1"));
    EXPECT_TRUE(fs::exists(fs::path(folder) / "SONGINF2.BR0"));

    // Passes the effects file itself instead of its folder, and the "--root=DIR" spelling, both of
    // which must reach the same snapshot.
    const auto again = RunProgram(kProgram, {"--root=" + Root(), (CardFolder() / "Effects3.br1").string()});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, "unchanged " + folder + "\n");

    // Rewriting the effects file with empty banks makes its bytes differ from the saved copy, so
    // the next take must save again.
    testing::WriteFile(CardFolder() / "Effects3.br1", testing::EffectsFileBytes(testing::EmptyBanks()));
    const auto changed = RunProgram(kProgram, {"--root", Root(), CardFolder().string()});
    ASSERT_EQ(changed.status, 0) << changed.err;
    ASSERT_EQ(changed.out.rfind("saved ", 0), 0u);
    const std::string newer = changed.out.substr(6, changed.out.size() - 7);

    const auto list = RunProgram(kProgram, {"--list", "--root", Root()});
    EXPECT_EQ(list.status, 0) << list.err;
    EXPECT_EQ(Lines(list.out), (std::vector<std::string> {newer, folder}));
}

TEST_F(SnapshotProgramTest, ExitStatusesAndReasons)
{
    // Builds one input per failure below: an empty folder, a FIFO named like the effects file, a
    // plain file to nest the store under, a 100-byte file, a sparse file of 16 MiB + 1 = 16777217
    // bytes, and a store whose BR0 entry is a link to another folder.
    fs::create_directories(dir.Path() / "empty");
    ::mkfifo((dir.Path() / "Effects3.br1").c_str(), 0600);
    testing::WriteFile(dir.Path() / "a-file", {1});
    testing::WriteFile(dir.Path() / "passwd", testing::Bytes(100, 'x'));
    testing::WriteFile(dir.Path() / "huge", {});
    fs::resize_file(dir.Path() / "huge", (16u << 20) + 1);
    fs::create_directories(dir.Path() / "linked-store");
    fs::create_directories(dir.Path() / "elsewhere");
    fs::create_directory_symlink(dir.Path() / "elsewhere", dir.Path() / "linked-store" / "BR0");
    const std::string card = CardFolder().string();
    const std::string usage = "usage: sheetlark-snapshot [--root DIR] [PATH]\n";
    const struct {
        const char* what;
        std::vector<std::string> args;
        int status;
        // Matched as a prefix, so a system message may follow.
        std::string err; // standard error starts with this
        std::string out = {};
    } cases[] = {
        {"missing file", {"--root", Root(), card + "/Gone.br1"}, 1,
            "sheetlark-snapshot: cannot read '" + card + "/Gone.br1': No such file or directory\n"},
        {"folder without an effects file", {"--root", Root(), (dir.Path() / "empty").string()}, 1,
            "sheetlark-snapshot: no Effects3.br1 in '" + (dir.Path() / "empty").string() + "'\n"},
        {"FIFO named like the effects file", {"--root", Root(), dir.Path().string()}, 1,
            "sheetlark-snapshot: cannot read '" + (dir.Path() / "Effects3.br1").string() + "': not a regular file\n"},
        {"store below a file", {"--root", (dir.Path() / "a-file" / "s").string(), card}, 1,
            "sheetlark-snapshot: cannot write the snapshot store '" + (dir.Path() / "a-file" / "s").string()
                + "': Not a directory\n"},
        {"a file larger than 16 MiB is not read", {"--root", Root(), (dir.Path() / "huge").string()}, 1,
            "sheetlark-snapshot: cannot read '" + (dir.Path() / "huge").string()
                + "': larger than 16 MiB, not a recorder's file\n"},
        {"a file of another size", {"--root", Root(), (dir.Path() / "passwd").string()}, 1,
            "sheetlark-snapshot: cannot take '" + (dir.Path() / "passwd").string()
                + "': it holds 100 bytes; an effects file holds 33418\n"},
        {"a link in the store", {"--root", (dir.Path() / "linked-store").string(), card}, 1,
            "sheetlark-snapshot: cannot write the snapshot store '" + (dir.Path() / "linked-store").string() + "': '"
                + (dir.Path() / "linked-store" / "BR0").string() + "' is a symbolic link, not a folder\n"},
        {"unknown option", {"--bogus", card}, 2, "sheetlark-snapshot: unknown option '--bogus'\n" + usage},
        {"two paths", {card, card}, 2, "sheetlark-snapshot: more than one PATH given\n" + usage},
        {"list with a path", {"--list", card}, 2, "sheetlark-snapshot: --list takes no PATH\n" + usage},
        {"root without a folder", {card, "--root"}, 2, "sheetlark-snapshot: --root needs a folder\n" + usage},
        {"help", {"--help"}, 0, "", usage},
        {"version", {"--version"}, 0, "", "sheetlark-snapshot 1.01\n"},
    };
    // The ten-second limit turns a program blocked on the FIFO into a failed "finished" check
    // instead of a hung test.
    for (const auto& c : cases) {
        const auto run = RunProgram(kProgram, c.args, std::chrono::seconds(10));
        ASSERT_TRUE(run.finished) << c.what;
        EXPECT_EQ(run.status, c.status) << c.what;
        // substr(0, n) of a shorter string returns all of it, which then differs from the expected
        // prefix, so a too-short message also fails.
        EXPECT_EQ(run.err.substr(0, c.err.size()), c.err) << c.what;
        EXPECT_EQ(run.out.substr(0, c.out.size()), c.out) << c.what;
        // A run that fails must print nothing on standard output.
        if (c.status != 0) {
            EXPECT_EQ(run.out, "") << c.what;
        }
    }
    // None of the cases may leave a BR0 folder in the shared store, and the linked store must not
    // have written through its link.
    EXPECT_FALSE(fs::exists(Root() + "/BR0")) << "a failed take left a snapshot";
    EXPECT_TRUE(fs::is_empty(dir.Path() / "elsewhere")) << "a snapshot went through the link";
}

// Rewrites an effects file in place, as a program saving onto the card does (truncate, then write in
// two parts), alternating between two contents, until the test kills it.
pid_t StartRewriting(const fs::path& file, const testing::Bytes& a, const testing::Bytes& b)
{
    // The parent gets the child's pid (or -1) back at once; only the child reaches the loop.
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    for (int round = 0;; ++round) {
        const testing::Bytes& bytes = round % 2 == 0 ? a : b;
        // O_TRUNC empties the file first, so a reader can meet it empty, with 16384 bytes, or
        // whole; the pauses widen each of those windows.
        const int fd = ::open(file.c_str(), O_WRONLY | O_TRUNC);
        if (fd < 0)
            ::_exit(1);
        ::usleep(200);
        const bool wrote = ::write(fd, bytes.data(), 16384) == 16384;
        ::usleep(200);
        // The bytes after the first 16384; for a 33418-byte effects file this is 17034.
        const auto rest = static_cast<ssize_t>(bytes.size() - 16384);
        if (!wrote || ::write(fd, bytes.data() + 16384, static_cast<std::size_t>(rest)) != rest)
            ::_exit(1);
        ::close(fd);
        ::usleep(200);
    }
}

// Thirty takes race the writer: each must either keep a copy or fail with status 1 and a reason,
// and every kept copy must equal one of the two contents exactly.
TEST_F(SnapshotProgramTest, AFileRewrittenWhileItIsTakenGivesAWholeCopyOrAReasonNeverATornOne)
{
    const fs::path file = CardFolder() / "Effects3.br1";
    const testing::Bytes a = ReadAll(file);
    const testing::Bytes b = testing::EffectsFileBytes(testing::EmptyBanks());
    const pid_t writer = StartRewriting(file, a, b);
    ASSERT_GT(writer, 0);
    int saved = 0;
    int refused = 0;
    for (int run = 0; run < 30; ++run) {
        const auto taken = RunProgram(kProgram, {"--root", Root(), CardFolder().string()}, std::chrono::seconds(10));
        ASSERT_TRUE(taken.finished);
        if (taken.status == 0) {
            ++saved;
            continue;
        }
        ++refused;
        EXPECT_EQ(taken.status, 1) << taken.err;
        // A take that caught the file half-written is refused either for changing under it or for
        // holding the wrong size.
        EXPECT_TRUE(taken.err.find("kept changing") != std::string::npos
            || taken.err.find("an effects file holds 33418") != std::string::npos)
            << taken.err;
    }
    ::kill(writer, SIGKILL);
    ::waitpid(writer, nullptr, 0);

    const auto list = RunProgram(kProgram, {"--list", "--root", Root()});
    int checked = 0;
    for (const std::string& folder : Lines(list.out)) {
        const testing::Bytes kept = ReadAll(fs::path(folder) / "Effects3.br1");
        EXPECT_TRUE(kept == a || kept == b) << folder << " holds a torn copy of " << kept.size() << " bytes";
        ++checked;
    }
    // Guards against a pass where every take was refused and so no copy was compared.
    EXPECT_GT(checked, 0) << "no copy was kept, so none was checked (" << saved << " saved or unchanged, " << refused
                          << " refused)";
}

TEST_F(SnapshotProgramTest, SnapshotsKilledHalfWayLeaveNothingOnceTheNextOneIsTaken)
{
    // A fixed seed makes the kill delays, 0 to 3999 microseconds, repeat from run to run.
    std::mt19937 random(17);
    for (int run = 0; run < 30; ++run) {
        testing::WriteFile(CardFolder() / "Effects3.br1", testing::EffectsFileBytes(testing::EmptyBanks()));
        // On even runs the sample card is written again over the empty-banks file, so the bytes to
        // take change from one run to the next.
        if (run % 2 == 0)
            testing::WriteSampleCard(dir.Path() / "card");
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child execs the program directly instead of through RunProgram so that the parent
        // can SIGKILL it at a chosen moment; 127 marks a failed exec.
        if (pid == 0) {
            const std::string root = Root();
            const std::string card = CardFolder().string();
            ::execl(kProgram.c_str(), kProgram.c_str(), "--root", root.c_str(), card.c_str(), nullptr);
            ::_exit(127);
        }
        ::usleep(static_cast<useconds_t>(random() % 4000));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    // One take that runs to the end must succeed over whatever the killed takes left, and
    // afterwards no name beginning with a dot may remain anywhere under the store.
    const auto last = RunProgram(kProgram, {"--root", Root(), CardFolder().string()});
    EXPECT_EQ(last.status, 0) << last.err;
    std::vector<std::string> hidden;
    for (const auto& entry : fs::recursive_directory_iterator(Root())) {
        if (entry.path().filename().string().starts_with("."))
            hidden.push_back(entry.path().string());
    }
    EXPECT_EQ(hidden, std::vector<std::string> {});
    const auto list = RunProgram(kProgram, {"--list", "--root", Root()});
    // Every listed snapshot must hold its snapshot.info.
    for (const std::string& folder : Lines(list.out))
        EXPECT_TRUE(fs::exists(fs::path(folder) / "snapshot.info")) << folder;
}

// One removable volume mounted at a temporary folder, labelled as given.
class OneCard final : public DriveServices {
public:
    OneCard(std::string mountPoint, std::string label) : mount_(std::move(mountPoint)), label_(std::move(label)) { }
    std::vector<std::string> MountedDrives() override { return {mount_}; }
    // Only paths strictly below the mount point belong to it: with mount "/t/MICRO_BR",
    // "/t/MICRO_BR/ROLAND" gives the mount, while "/t/MICRO_BR" itself and "/t/MICRO_BRX/a" give
    // "".
    std::string DriveOfPath(const std::string& path) override { return path.starts_with(mount_ + "/") ? mount_ : ""; }
    bool IsDrive(const std::string& drive) override { return drive == mount_; }
    bool DriveAnswers(const std::string& drive) override { return drive == mount_; }
    bool DriveRemovable(const std::string& drive) override { return drive == mount_; }
    // The same label is given for any drive asked about.
    std::optional<std::string> VolumeLabelOf(const std::string&) override { return label_; }

private:
    std::string mount_;
    std::string label_;
};

// With no PATH, the command finds the card through the drive services and takes the store folder
// from SHEETLARK_SNAPSHOTS.
TEST(SnapshotCommand, WithoutPathTakesTheMicroBrCardUnderItsLabel)
{
    TempDir dir;
    const fs::path card = dir.Path() / "MICRO_BR";
    const fs::path br0 = card / "ROLAND" / "BR0";
    fs::create_directories(br0);
    const std::map<std::string, std::string> environment {{"SHEETLARK_SNAPSHOTS", (dir.Path() / "store").string()}};
    // Stands in for the environment: only SHEETLARK_SNAPSHOTS is set, and any other name gives
    // nullopt.
    const auto lookup = [&](const char* name) -> std::optional<std::string> {
        const auto found = environment.find(name);
        return found == environment.end() ? std::nullopt : std::optional<std::string>(found->second);
    };
    const std::vector<std::string_view> noArgs;

    NoDrives noCard;
    SnapshotSystem withoutCard {lookup, noCard};
    const SnapshotOutcome none = RunSnapshotCommand(noArgs, withoutCard);
    EXPECT_EQ(none.status, kSnapshotFailed);
    EXPECT_EQ(none.err, "sheetlark-snapshot: no Micro BR card found\n");

    // A removable volume with another label is not taken as the card, even though its folders are
    // laid out the same way.
    OneCard otherCard(card.string(), "BR-600");
    SnapshotSystem withOtherCard {lookup, otherCard};
    EXPECT_EQ(RunSnapshotCommand(noArgs, withOtherCard).err, "sheetlark-snapshot: no Micro BR card found\n");

    OneCard microBr(card.string(), "MICRO_BR");
    SnapshotSystem withCard {lookup, microBr};
    // With the right label but no effects file, the reason names the card's BR0 folder.
    const SnapshotOutcome empty = RunSnapshotCommand(noArgs, withCard);
    EXPECT_EQ(empty.status, kSnapshotFailed);
    EXPECT_EQ(empty.err, "sheetlark-snapshot: no Effects3.br1 in '" + br0.string() + "'\n");

    // The upper-case spelling is accepted and kept as is in the snapshot, and the snapshot folder
    // sits under the volume label.
    testing::WriteFile(br0 / "EFFECTS3.BR1", testing::EffectsFileBytes(testing::EmptyBanks()));
    const SnapshotOutcome taken = RunSnapshotCommand(noArgs, withCard);
    ASSERT_EQ(taken.status, kSnapshotOk) << taken.err;
    const fs::path folder = taken.out.substr(6, taken.out.size() - 7);
    EXPECT_EQ(taken.out, "saved " + folder.string() + "\n");
    EXPECT_EQ(folder.parent_path(), dir.Path() / "store" / "MICRO_BR");
    EXPECT_TRUE(fs::exists(folder / "EFFECTS3.BR1"));
}

} // namespace
} // namespace sheetlark
