// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "cli/ProgramOutput.h"

namespace sheetlark {

using PrintOutcome = ProgramOutcome;

inline constexpr int kPrintOk = 0;
inline constexpr int kPrintCannotOpen = 1;
inline constexpr int kPrintBadUsage = 2;
// --diff and --find follow diff(1) and grep(1): 1 for "some patch differs" or "nothing matched",
// 2 for trouble, a file that cannot be read as much as bad usage.
inline constexpr int kPrintDifferent = 1;
inline constexpr int kPrintNoMatch = 1;
inline constexpr int kPrintTrouble = 2;

// sheetlark-print [--list] [--bank GT|MC|LN|EX|MTK [--patch N]] EFFECTS_FILE
// sheetlark-print --format text|json|csv [--bank B [--patch N]] EFFECTS_FILE
// sheetlark-print --diff OLD NEW [--bank B [--patch N]]
// sheetlark-print --find TEXT [--bank B] EFFECTS_FILE
// args are the command's arguments without the program name.
PrintOutcome RunPrintCommand(std::span<const std::string_view> args);

} // namespace sheetlark
