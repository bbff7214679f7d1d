#pragma once

#include "sheets/PatchSheet.h"

namespace sheetlark {

// The VOCAL MULTI body: compressor, enhancer, 4-band equalizer, noise suppressor and delay.
SheetLines VocalMultiLines(const PatchRecord& record);

} // namespace sheetlark
