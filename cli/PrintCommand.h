#pragma once

#include <span>
#include <string>
#include <string_view>

namespace sheetlark {

struct PrintOutcome {
    int status = 0;
    std::string out; // for standard output
    std::string err; // for standard error
};

inline constexpr int kPrintOk = 0;
inline constexpr int kPrintCannotOpen = 1;
inline constexpr int kPrintBadUsage = 2;

// sheetlark-print [--list] [--bank GT|MC|LN|EX|MTK [--patch N]] EFFECTS_FILE
// args are the command's arguments without the program name.
PrintOutcome RunPrintCommand(std::span<const std::string_view> args);

} // namespace sheetlark
