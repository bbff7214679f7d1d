// sheetlark-print: the patch sheets of a Micro BR effects file on standard output.
#include <cstdio>
#include <string_view>
#include <vector>

#include "cli/PrintCommand.h"

namespace {

bool WriteAll(std::FILE* stream, const std::string& text)
{
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const sheetlark::PrintOutcome outcome = sheetlark::RunPrintCommand(args);
    WriteAll(stderr, outcome.err);
    if (!WriteAll(stdout, outcome.out) || std::fflush(stdout) != 0) {
        std::perror("sheetlark-print: cannot write the output");
        return 1;
    }
    return outcome.status;
}
