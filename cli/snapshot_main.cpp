// sheetlark-snapshot: keeps a dated copy of a Micro BR card's effects and song files.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli/SnapshotCommand.h"
#include "device/LinuxDrives.h"

namespace {

bool WriteAll(std::FILE* stream, const std::string& text)
{
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    sheetlark::LinuxDrives drives;
    sheetlark::SnapshotSystem system {sheetlark::ProcessEnvironment(), drives};
    const sheetlark::SnapshotOutcome outcome = sheetlark::RunSnapshotCommand(args, system);
    WriteAll(stderr, outcome.err);
    if (!WriteAll(stdout, outcome.out) || std::fflush(stdout) != 0) {
        std::perror("sheetlark-snapshot: cannot write the output");
        return 1;
    }
    return outcome.status;
}
