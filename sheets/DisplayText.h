#pragma once

#include <string>
#include <string_view>

namespace sheetlark {

// Turns a recorder text (Windows-1252 bytes) into UTF-8 for a sheet line or a list row.
// Control characters and the five unassigned bytes become U+FFFD; the text ends at a zero character.
std::string DisplayText(std::string_view recorderText);

} // namespace sheetlark
