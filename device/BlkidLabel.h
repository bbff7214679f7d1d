// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

namespace sheetlark {

// The file system label that libblkid finds on a block device node, trailing blanks trimmed as
// libblkid does. Nothing when the node cannot be opened (desktops keep disk nodes root:disk 0660)
// or holds no labelled file system.
std::optional<std::string> ReadBlkidLabel(const std::string& deviceNode);

// The file system's serial number as libblkid's UUID spells it ("6C75-95FF" for FAT), found as the
// label is; nothing when the node cannot be opened or its file system has none.
std::optional<std::string> ReadBlkidSerial(const std::string& deviceNode);

} // namespace sheetlark
