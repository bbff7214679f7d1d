// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/e2e/CardImage.h"

#include <cstdio>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "tests/support/Fixtures.h"

extern char** environ;

namespace sheetlark::e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Searches each PATH folder in order, with /usr/sbin and /sbin appended so that root tools such as
// losetup are found even when PATH lacks them. If PATH is unset, /usr/bin:/bin is used. An empty
// PATH entry means the current folder. Returns the first executable match, or an empty string when
// there is none.
std::string FindTool(const std::string& name)
{
    std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
    path += ":/usr/sbin:/sbin";
    std::istringstream folders(path);
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const fs::path candidate = fs::path(folder.empty() ? "." : folder) / name;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
    }
    return {};
}

enum class Output { Keep, Discard, Capture };

// Starts a program; its standard output goes to outputFd when that is not -1, else /dev/null when
// discarded. Standard error stays with the test unless quiet.
pid_t Spawn(const std::vector<std::string>& argv, int outputFd, bool discardOutput, bool quiet)
{
    // at(0) throws std::out_of_range on an empty argv, rather than indexing past the vector.
    const std::string program = FindTool(argv.at(0));
    if (program.empty())
        return -1;
    // The pointers point into argv's strings, so argv must outlive the posix_spawn call. The
    // trailing nullptr ends the list, as exec-style calls require.
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // outputFd takes precedence: discardOutput only matters when no descriptor is given.
    if (outputFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
    else if (discardOutput)
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (quiet)
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // posix_spawn returns an error number rather than setting errno. environ passes this process's
    // environment to the child.
    const int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
}

int Wait(pid_t pid)
{
    int status = 0;
    // Retries on EINTR so that a signal arriving during the wait does not lose the child's status.
    // Any other error gives -1.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    // A child ended by a signal also gives -1, the same as one that never started.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int RunQuietly(const std::vector<std::string>& argv)
{
    // Both standard output and standard error go to /dev/null.
    const pid_t pid = Spawn(argv, -1, true, true);
    return pid < 0 ? -1 : Wait(pid);
}

void Unmount(const fs::path& mountPoint, bool byFuse)
{
    // Up to 10 attempts, 200 ms apart (about 2 s), because an unmount fails while the mount is
    // still busy. A lazy unmount (-z or -l) follows as a last resort; it detaches the mount point
    // even if it is in use.
    for (int attempt = 0; attempt < 10 && IsMountPoint(mountPoint); ++attempt) {
        if (byFuse)
            RunQuietly({"fusermount", "-u", mountPoint.string()});
        else
            RunQuietly({"umount", mountPoint.string()});
        if (IsMountPoint(mountPoint))
            std::this_thread::sleep_for(200ms);
    }
    if (IsMountPoint(mountPoint))
        RunQuietly(byFuse ? std::vector<std::string> {"fusermount", "-u", "-z", mountPoint.string()}
                          : std::vector<std::string> {"umount", "-l", mountPoint.string()});
}

} // namespace

int Run(const std::vector<std::string>& argv, std::string* output)
{
    // Without output wanted, the child's standard output is discarded and its standard error stays
    // with the test.
    if (!output) {
        const pid_t pid = Spawn(argv, -1, true, false);
        return pid < 0 ? -1 : Wait(pid);
    }
    int pipeFds[2];
    // O_CLOEXEC keeps the child from inheriting the pipe ends under their own numbers; the dup2
    // onto stdout gives it a copy without the flag. The parent closes its write end right after
    // spawning, so read reaches end of file once the child exits instead of blocking forever.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return -1;
    const pid_t pid = Spawn(argv, pipeFds[1], false, false);
    ::close(pipeFds[1]);
    output->clear();
    char buffer[4096];
    ssize_t got = 0;
    // Loops until end of file or a read error, skipping EINTR. If Spawn failed, the write end is
    // already closed, so the first read returns 0 and -1 is returned below.
    while ((got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR)) {
        if (got > 0)
            output->append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipeFds[0]);
    // The wait comes after the pipe is drained, so a child that fills the pipe buffer is never
    // left blocked while the parent waits for it.
    return pid < 0 ? -1 : Wait(pid);
}

bool HasTool(const std::string& name)
{
    return !FindTool(name).empty();
}

void RequireCardTools()
{
    // The checks run in order and the first one missing throws, so the reason names only that one.
    if (::geteuid() != 0)
        throw Unavailable {"attaching a loop device and mounting it needs root"};
    if (::access("/dev/loop-control", R_OK | W_OK) != 0)
        throw Unavailable {"no loop devices here (/dev/loop-control is missing)"};
    for (const char* tool : {"mkfs.vfat", "mmd", "mcopy", "losetup"}) {
        if (!HasTool(tool))
            throw Unavailable {std::string(tool) + " is not installed (dosfstools, mtools, util-linux)"};
    }
}

void MakeCardImage(const fs::path& image, const std::string& label, const fs::path& work)
{
    {
        // The inner scope closes the stream, leaving an empty file before it is resized.
        std::ofstream create(image, std::ios::binary | std::ios::trunc);
    }
    // 64 MiB of zeros for mkfs.vfat to format.
    fs::resize_file(image, 64 * 1024 * 1024);
    const fs::path files = work / ("files-" + label);
    testing::WriteSampleCard(files);
    const std::string img = image.string();
    const fs::path br0 = files / "ROLAND/BR0";
    // The && chain stops at the first failing step, so a failed mkfs.vfat skips the mtools calls.
    const bool made = Run({"mkfs.vfat", "-n", label, img}) == 0
        && Run({"mmd", "-i", img, "::/ROLAND", "::/ROLAND/BR0"}) == 0
        && Run({"mcopy", "-i", img, (br0 / "Effects3.br1").string(), (br0 / "SONGINF2.BR0").string(), "::/ROLAND/BR0/"})
            == 0;
    if (!made)
        throw std::runtime_error("cannot make the card image " + img);
}

LoopDevice::LoopDevice(const fs::path& image)
{
    std::string output;
    // --find --show attaches the first free loop device and prints its node.
    if (Run({"losetup", "--find", "--show", image.string()}, &output) != 0)
        throw Unavailable {"losetup could not attach a loop device"};
    // Strips the trailing newline so node_ holds the bare device path.
    while (!output.empty() && (output.back() == '\n' || output.back() == ' '))
        output.pop_back();
    node_ = output;
}

LoopDevice::~LoopDevice()
{
    RunQuietly({"losetup", "-d", node_});
}

MountedCard::MountedCard(const std::string& source, const fs::path& mountPoint) : mountPoint_(mountPoint)
{
    fs::create_directories(mountPoint);
    // A mount counts only if it succeeds and also shows up in mountinfo; otherwise fusefat is
    // tried.
    if (HasTool("mount") && RunQuietly({"mount", "-t", "vfat", "-o", "ro", source, mountPoint.string()}) == 0
        && IsMountPoint(mountPoint))
        return;
    if (!HasTool("fusefat") || !HasTool("fusermount") || ::access("/dev/fuse", R_OK | W_OK) != 0)
        throw Unavailable {"the kernel has no vfat driver and FUSE is missing (fusefat, fusermount, /dev/fuse)"};
    byFuse_ = true;
    if (RunQuietly({"fusefat", "-o", "ro,fsname=" + source, source, mountPoint.string()}) != 0
        || !IsMountPoint(mountPoint))
        throw Unavailable {"fusefat could not mount " + source};
}

MountedCard::~MountedCard()
{
    Unmount(mountPoint_, byFuse_);
}

StoppableFuseMount::StoppableFuseMount(const fs::path& image, const fs::path& mountPoint) : mountPoint_(mountPoint)
{
    if (!HasTool("fusefat") || !HasTool("fusermount") || ::access("/dev/fuse", R_OK | W_OK) != 0)
        throw Unavailable {"FUSE is missing (fusefat, fusermount, /dev/fuse)"};
    fs::create_directories(mountPoint);
    const std::string img = image.string();
    // -f keeps fusefat in the foreground, so daemon_ is the process serving the mount and Stop can
    // freeze it.
    daemon_ = Spawn({"fusefat", "-f", "-o", "ro,fsname=" + img, img, mountPoint.string()}, -1, true, true);
    if (daemon_ < 0)
        throw Unavailable {"cannot start fusefat"};
    // Polls up to 100 times at 100 ms, which is 10 s. If waitpid reaps the daemon meanwhile, it
    // has exited without mounting.
    for (int tries = 0; tries < 100 && !IsMountPoint(mountPoint); ++tries) {
        int status = 0;
        if (::waitpid(daemon_, &status, WNOHANG) == daemon_) {
            daemon_ = -1;
            throw Unavailable {"fusefat could not mount " + img};
        }
        std::this_thread::sleep_for(100ms);
    }
    if (!IsMountPoint(mountPoint))
        throw Unavailable {"fusefat did not mount " + img + " in 10 s"};
}

void StoppableFuseMount::Stop()
{
    ::kill(daemon_, SIGSTOP);
    stopped_ = true;
}

void StoppableFuseMount::Resume()
{
    if (stopped_)
        ::kill(daemon_, SIGCONT);
    stopped_ = false;
}

StoppableFuseMount::~StoppableFuseMount()
{
    if (daemon_ < 0)
        return;
    // Resumes first, because a stopped daemon cannot answer the unmount. Then the daemon gets 5 s
    // (50 × 100 ms) to exit before it is killed and reaped.
    Resume();
    Unmount(mountPoint_, true);
    for (int tries = 0; tries < 50; ++tries) {
        int status = 0;
        if (::waitpid(daemon_, &status, WNOHANG) == daemon_)
            return;
        std::this_thread::sleep_for(100ms);
    }
    ::kill(daemon_, SIGKILL);
    ::waitpid(daemon_, nullptr, 0);
}

TmpfsMounts::TmpfsMounts(const fs::path& folder, int count)
{
    for (int i = 0; i < count; ++i) {
        // The names contain a blank, so mountinfo lists these mount points with escaped text.
        const fs::path mountPoint = folder / ("tmpfs " + std::to_string(i));
        fs::create_directories(mountPoint);
        // Stops at the first failed mount. Only successful mounts are recorded, so Count tells how
        // many there are and the destructor unmounts only those.
        if (RunQuietly({"mount", "-t", "tmpfs", "-o", "size=64k", "tmpfs", mountPoint.string()}) != 0)
            return;
        mounted_.push_back(mountPoint);
    }
}

TmpfsMounts::~TmpfsMounts()
{
    // Unmounts in reverse order of mounting.
    for (auto mountPoint = mounted_.rbegin(); mountPoint != mounted_.rend(); ++mountPoint)
        Unmount(*mountPoint, false);
}

bool IsMountPoint(const fs::path& mountPoint)
{
    std::ifstream table("/proc/self/mountinfo");
    // The mount point is escaped the way mountinfo writes it, and padded with blanks so that /a
    // does not match /ab.
    const std::string field = ' ' + testing::EscapeMountText(mountPoint.string()) + ' ';
    std::string line;
    while (std::getline(table, line)) {
        // The mount point is the fifth field; the root field before it is a path too.
        std::size_t at = 0;
        // After four finds, at is the blank before the fifth field. For "36 35 98:0 / /mnt rw", it
        // ends on the blank before "/mnt".
        for (int i = 0; i < 4 && at != std::string::npos; ++i)
            at = line.find(' ', at + 1);
        if (at != std::string::npos && line.compare(at, field.size(), field) == 0)
            return true;
    }
    return false;
}

int RunEndToEnd(const std::function<int()>& body)
{
    try {
        return body();
    } catch (const Unavailable& missing) {
        std::printf("skipped: %s\n", missing.reason.c_str());
        // 77 is kSkipped, which CTest reads as a skipped test.
        return kSkipped;
    } catch (const std::exception& error) {
        std::printf("FAILED: %s\n", error.what());
        return 1;
    }
}

} // namespace sheetlark::e2e
