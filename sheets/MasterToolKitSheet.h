#pragma once

#include "sheets/PatchSheet.h"

namespace sheetlark {

// The MSTR TOOL KIT body: input, compressor, mixer, limiter and output.
SheetLines MasterToolKitLines(const PatchRecord& record);

} // namespace sheetlark
