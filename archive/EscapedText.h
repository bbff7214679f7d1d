#pragma once

#include <string>
#include <string_view>

namespace sheetlark {

// A path or name made safe to echo on one line, escaped as `ls -b` escapes it: C escapes for the
// usual control characters, a doubled backslash, and octal \ooo for any other byte that is a control
// character (C0, DEL, C1, line and paragraph separators) or not part of valid UTF-8.
std::string EscapedText(std::string_view text);

} // namespace sheetlark
