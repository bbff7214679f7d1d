#include "cli/ProgramOutput.h"

#include <cstdio>

#include "sheetlark/Version.h"

namespace sheetlark {

namespace {

bool WriteAll(std::FILE* stream, const std::string& text)
{
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}

} // namespace

ProgramOutcome HelpOutcome(std::string_view usage, std::string_view help)
{
    return {0, std::string(usage) + std::string(help), {}};
}

ProgramOutcome VersionOutcome(std::string_view program)
{
    return {0, std::string(program) + " " + std::string(kVersion) + "\n", {}};
}

int FinishProgram(std::string_view program, const ProgramOutcome& outcome)
{
    WriteAll(stderr, outcome.err);
    if (!WriteAll(stdout, outcome.out) || std::fflush(stdout) != 0) {
        std::perror((std::string(program) + ": cannot write the output").c_str());
        return 1;
    }
    return outcome.status;
}

} // namespace sheetlark
