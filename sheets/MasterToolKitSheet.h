// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device/EffectsFile.h"
#include "sheets/SheetTypes.h"

namespace sheetlark {

// The MSTR TOOL KIT body: input, compressor, mixer, limiter and output.
SheetLines MasterToolKitLines(const PatchRecord& record);

} // namespace sheetlark
