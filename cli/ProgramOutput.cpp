#include "cli/ProgramOutput.h"

#include <cstdio>

namespace sheetlark {

namespace {

bool WriteAll(std::FILE* stream, const std::string& text)
{
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}

} // namespace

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
