// SPDX-License-Identifier: GPL-3.0-or-later
// sheetlark-snapshot: keeps a dated copy of a Micro BR card's effects and song files.
#include <string_view>
#include <vector>

#include "cli/SnapshotCommand.h"
#include "device/LinuxDrives.h"

int main(int argc, char** argv)
{
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    sheetlark::LinuxDrives drives;
    sheetlark::SnapshotSystem system {sheetlark::ProcessEnvironment(), drives};
    return sheetlark::FinishProgram("sheetlark-snapshot", sheetlark::RunSnapshotCommand(args, system));
}
