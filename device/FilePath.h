// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace sheetlark {

// Paths cut at their last "/". Both return a part of path itself.

// The folder part: up to the last "/", "/" itself for a file in the root, "" when there is no "/".
std::string_view FolderOf(std::string_view path);

// What follows the last "/", or all of path when it has none.
std::string_view LastComponent(std::string_view path);

// name in folder: "folder/name", one "/" between them; name alone when folder is "".
std::string JoinPath(std::string_view folder, std::string_view name);

} // namespace sheetlark
