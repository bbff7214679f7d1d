// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>

#include "sheets/EffectsDocument.h"

namespace sheetlark {

// Reads a file for showing, as the window, the compare window and the printer all show it: as
// LoadEffectsDocument does, the document named by the file's absolute name (the file itself is opened
// by the name given, so that a deep folder still opens); the document of a snapshot in the store at
// snapshotRoot names the card folder it was taken from, and when, in its sheets' Folder line.
EffectsLoadResult LoadShownDocument(
    const std::filesystem::path& snapshotRoot, const std::string& fileName, EffectsDocument& document);

} // namespace sheetlark
