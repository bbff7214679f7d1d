// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/FileSettling.h"

#include <sys/stat.h>

#include <algorithm>
#include <thread>

namespace sheetlark {

namespace {

using Clock = std::chrono::system_clock;
using std::chrono::milliseconds;

// FAT keeps its times in steps of two seconds, and a time kept in whole seconds may lie up to that
// much before the change it stands for.
constexpr milliseconds kCoarseTimeStep {2000};

Clock::time_point TimeOf(const struct timespec& time)
{
    return Clock::time_point(std::chrono::duration_cast<Clock::duration>(
        std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec)));
}

// The last change of the file's bytes or of its entry (a file renamed into place is new there).
Clock::time_point LastChange(const struct stat& status)
{
    Clock::time_point changed = std::max(TimeOf(status.st_mtim), TimeOf(status.st_ctim));
    if (status.st_mtim.tv_nsec == 0 && status.st_ctim.tv_nsec == 0)
        changed += kCoarseTimeStep;
    return changed;
}

bool SameState(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size
        && TimeOf(a.st_mtim) == TimeOf(b.st_mtim) && TimeOf(a.st_ctim) == TimeOf(b.st_ctim);
}

} // namespace

void Settling::SleepFor(milliseconds time)
{
    std::this_thread::sleep_for(time);
}

SettleOutcome WaitUntilSettled(const std::string& path, const Settling& settling)
{
    milliseconds waited {0};
    struct stat seen { };
    bool watching = false;
    for (;;) {
        struct stat status { };
        if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
            return SettleOutcome::Settled;
        const Clock::time_point now = settling.now();
        const Clock::time_point changed = LastChange(status);
        milliseconds wait {0};
        if (changed <= now) {
            const auto age = std::chrono::duration_cast<milliseconds>(now - changed);
            if (age >= settling.quiet)
                return SettleOutcome::Settled;
            wait = settling.quiet - age;
        } else {
            // A time ahead of this clock was set by another one (a recorder's, or a time zone taken
            // for another): the file has settled once it stayed as it was for a while.
            if (watching && SameState(status, seen))
                return SettleOutcome::Settled;
            wait = settling.quiet;
        }
        seen = status;
        watching = true;
        if (waited + wait > settling.longest)
            return SettleOutcome::StillBeingWritten;
        settling.pause(wait);
        waited += wait;
    }
}

} // namespace sheetlark
