// SPDX-License-Identifier: GPL-3.0-or-later
// sheetlark-print: the patch sheets of a Micro BR effects file on standard output.
#include <string_view>
#include <vector>

#include "cli/PrintCommand.h"

int main(int argc, char** argv)
{
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    return sheetlark::FinishProgram("sheetlark-print", sheetlark::RunPrintCommand(args));
}
