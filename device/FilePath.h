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

// The name to show for a file the user named, in the Folder line and in messages: made absolute and
// normalised without following links, or path as given when the working folder cannot be found. Files
// are opened by the name as given, which works in folders deeper than an absolute name may be long.
std::string AbsoluteForDisplay(const std::string& path);

// name in folder: "folder/name", one "/" between them; name alone when folder is "".
std::string JoinPath(std::string_view folder, std::string_view name);

} // namespace sheetlark
