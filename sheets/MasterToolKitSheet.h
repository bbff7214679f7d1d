// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "device/EffectsFile.h"
#include "sheets/SheetTypes.h"
#include "sheets/StructuredSheet.h"

namespace sheetlark {

// The blocks of a MSTR TOOL KIT patch: input, compressor, mixer, limiter and output.
std::vector<SheetBlock> MasterToolKitBlocks(const PatchRecord& record);

// The MSTR TOOL KIT body.
SheetLines MasterToolKitLines(const PatchRecord& record);

} // namespace sheetlark
