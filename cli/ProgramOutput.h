// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sheetlark {

// What a command-line program's run comes to, kept apart from the process so that tests read it.
struct ProgramOutcome {
    int status = 0;
    std::string out; // for standard output
    std::string err; // for standard error
    // The status when standard output cannot take out: 2 where 1 means an answer (diff's "differ",
    // grep's "no match"), 0 where the work is done whatever is printed (a snapshot kept).
    int writeErrorStatus = 1;
};

// The answer to --help (usage, then help) or --version ("PROGRAM VERSION"), status 0; nothing for
// any other argument.
std::optional<ProgramOutcome> HelpOrVersion(
    std::string_view arg, std::string_view program, std::string_view usage, std::string_view help);

// The end of a command-line program: err to standard error, out to standard output, flushed. Returns
// the outcome's status, or its writeErrorStatus after saying "PROGRAM: cannot write the output:
// REASON" when standard output could not take all of out (a full disk, a pipe whose reader went
// away: SIGPIPE is ignored from here on).
int FinishProgram(std::string_view program, const ProgramOutcome& outcome);

} // namespace sheetlark
