// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace sheetlark {

// When a file counts as settled: its last change lies at least `quiet` in the past. A program that
// rewrites the file in place and pauses between its writes (preempted, or on slow media) leaves it
// half old and half new for a moment, and a copy taken then would look whole: comparing the file
// before and after the read cannot see a writer that sits still. So a younger file is waited for, as
// backup tools wait for a quiet file, but never longer than `longest` in all.
struct Settling {
    std::chrono::milliseconds quiet {std::chrono::seconds(2)};
    std::chrono::milliseconds longest {std::chrono::seconds(6)};
    std::function<std::chrono::system_clock::time_point()> now = [] { return std::chrono::system_clock::now(); };
    std::function<void(std::chrono::milliseconds)> pause = SleepFor;

    static void SleepFor(std::chrono::milliseconds time);
};

enum class SettleOutcome { Settled, StillBeingWritten };

// Waits until the file at path has settled. A file that cannot be looked at counts as settled: the
// read that follows says why it cannot be read.
SettleOutcome WaitUntilSettled(const std::string& path, const Settling& settling);

} // namespace sheetlark
