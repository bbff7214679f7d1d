#pragma once

#include "device/EffectsFile.h"
#include "sheets/SheetTypes.h"

namespace sheetlark {

// The MSTR TOOL KIT body: input, compressor, mixer, limiter and output.
SheetLines MasterToolKitLines(const PatchRecord& record);

} // namespace sheetlark
