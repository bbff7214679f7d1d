#pragma once

#include <string>
#include <string_view>

namespace sheetlark {

// A file name as messages echo it, escaped as `ls -b` shows it, so that no name can move the
// terminal's cursor or forge a line: \a \b \f \n \r \t \v for those controls, \\ for a backslash,
// \ooo (three octal digits) for every other byte below 0x20 and for 0x7F. Blanks and all other bytes
// stay as they are.
std::string EscapedName(std::string_view name);

} // namespace sheetlark
