// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/ProgramRun.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace sheetlark::testing {

namespace {

using Clock = std::chrono::steady_clock;

class Pipe {
public:
    Pipe()
    {
        if (::pipe2(fds_.data(), O_CLOEXEC) != 0)
            throw std::runtime_error("cannot make a pipe");
    }
    ~Pipe()
    {
        CloseReadEnd();
        CloseWriteEnd();
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    int ReadEnd() const { return fds_[0]; }
    int WriteEnd() const { return fds_[1]; }
    void CloseReadEnd() { Close(fds_[0]); }
    void CloseWriteEnd() { Close(fds_[1]); }

private:
    static void Close(int& fd)
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }

    std::array<int, 2> fds_ {-1, -1};
};

class SpawnActions {
public:
    SpawnActions() { ::posix_spawn_file_actions_init(&actions_); }
    ~SpawnActions() { ::posix_spawn_file_actions_destroy(&actions_); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
    posix_spawn_file_actions_t* Get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_ {};
};

int MillisecondsUntil(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left <= 0 ? 0 : static_cast<int>(left);
}

// Reads both pipes until the program closes them or the deadline passes; false at the deadline.
bool CollectOutputs(Pipe& out, Pipe& err, ProgramRun& run, Clock::time_point deadline)
{
    std::array<pollfd, 2> fds {pollfd {out.ReadEnd(), POLLIN, 0}, pollfd {err.ReadEnd(), POLLIN, 0}};
    std::array<std::string*, 2> into {&run.out, &run.err};
    std::array<char, 65536> buffer {};
    while (fds[0].fd >= 0 || fds[1].fd >= 0) {
        const int waitMs = MillisecondsUntil(deadline);
        if (waitMs == 0)
            return false;
        const int ready = ::poll(fds.data(), fds.size(), waitMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return false;
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            const ssize_t got = ::read(fds[i].fd, buffer.data(), buffer.size());
            if (got > 0)
                into[i]->append(buffer.data(), static_cast<std::size_t>(got));
            else if (got == 0 || errno != EINTR)
                fds[i].fd = -1;
        }
    }
    return true;
}

// Waits for the program to end until the deadline, then kills it; the status of a finished program.
void Reap(pid_t pid, ProgramRun& run, Clock::time_point deadline)
{
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            run.finished = false;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args, std::chrono::milliseconds limit)
{
    const auto deadline = Clock::now() + limit;
    Pipe out;
    Pipe err;
    SpawnActions actions;
    ::posix_spawn_file_actions_addopen(actions.Get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_adddup2(actions.Get(), out.WriteEnd(), STDOUT_FILENO);
    ::posix_spawn_file_actions_adddup2(actions.Get(), err.WriteEnd(), STDERR_FILENO);

    std::vector<std::string> words {program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    if (::posix_spawn(&pid, program.c_str(), actions.Get(), nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start " + program);
    out.CloseWriteEnd();
    err.CloseWriteEnd();

    ProgramRun run;
    run.finished = CollectOutputs(out, err, run, deadline);
    Reap(pid, run, run.finished ? deadline : Clock::now());
    return run;
}

} // namespace sheetlark::testing
