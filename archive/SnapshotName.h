// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "device/DriveDiscovery.h"

namespace sheetlark {

// name made usable as one folder name that is listed: "/", control characters (C0, DEL, C1, line and
// paragraph separators) and a leading "." become "_", so that it is never ".", "..", hidden or a path;
// an empty name becomes "_".
std::string SafeFolderName(std::string_view name);

// The name a snapshot of this file is kept under: the volume label of the card holding it when that is
// a removable volume with a label, else the name of the file's folder. Made safe as above.
std::string SnapshotNameOf(const std::string& absoluteEffectsFile, DriveServices& drives);

} // namespace sheetlark
