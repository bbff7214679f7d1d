// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace sheetlark {

// Turns a recorder text (Windows-1252 bytes) into UTF-8 for a sheet line or a list row.
// Control characters and the five unassigned bytes become U+FFFD; the text ends at a zero character.
std::string DisplayText(std::string_view recorderText);

// Turns a name from the file system, which Linux keeps as bytes that are meant to be UTF-8, into
// UTF-8 for a sheet line: every byte that is not part of a valid UTF-8 sequence becomes U+FFFD, and
// so do control characters (C0, DEL and C1) and the line and paragraph separators U+2028 and U+2029,
// so that a folder name can neither break a line nor forge one.
std::string FileSystemText(std::string_view fileSystemName);

} // namespace sheetlark
