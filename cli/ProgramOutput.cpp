// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ProgramOutput.h"

#include <csignal>
#include <cstdio>

#include "sheetlark/Version.h"

namespace sheetlark {

namespace {

bool WriteAll(std::FILE* stream, const std::string& text)
{
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}

} // namespace

std::optional<ProgramOutcome> HelpOrVersion(
    std::string_view arg, std::string_view program, std::string_view usage, std::string_view help)
{
    if (arg == "--help")
        return ProgramOutcome {0, std::string(usage) + std::string(help), {}};
    if (arg == "--version")
        return ProgramOutcome {0, std::string(program) + " " + std::string(kVersion) + "\n", {}};
    return std::nullopt;
}

int FinishProgram(std::string_view program, const ProgramOutcome& outcome)
{
    // A reader that goes away early (`| head`) would otherwise end the program by SIGPIPE, silently
    // and with status 141; the failed write says so and gives the status the program promises.
    std::signal(SIGPIPE, SIG_IGN);
    WriteAll(stderr, outcome.err);
    if (!WriteAll(stdout, outcome.out) || std::fflush(stdout) != 0) {
        std::perror((std::string(program) + ": cannot write the output").c_str());
        return outcome.writeErrorStatus;
    }
    return outcome.status;
}

} // namespace sheetlark
