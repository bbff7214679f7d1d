// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "sheets/FileSheets.h"

namespace sheetlark {

// The selected sheets as one JSON document (docs/sheets.schema.json), UTF-8, indented by two blanks,
// ended by a newline: the file's name, folder, song and size, then each patch with its blocks.
std::string SheetsJsonText(const EffectsFileView& file, PatchSelection selection = {});

} // namespace sheetlark
