// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace sheetlark::testing {

struct ProgramRun {
    bool finished = false; // false: it was still running at the deadline and was killed
    int status = -1; // exit status; -1 when a signal ended it
    std::string out; // standard output
    std::string err; // standard error
};

// Runs program with args, standard input from /dev/null, and collects both outputs. A program that
// is still running after limit is killed, so that a test of something that must not block cannot hang.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
    std::chrono::milliseconds limit = std::chrono::seconds(20));

} // namespace sheetlark::testing
