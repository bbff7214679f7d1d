// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace sheetlark {

// A path or name as messages echo it, escaped as `ls -b` shows it in a UTF-8 locale, so that no name
// can move the terminal's cursor or forge a line: \a \b \f \n \r \t \v for those controls, \\ for a
// backslash, and \ooo (three octal digits) for every other byte that is a control character (C0, DEL,
// C1, line and paragraph separators) or not part of valid UTF-8. Blanks and other characters stay.
std::string EscapedName(std::string_view name);

} // namespace sheetlark
