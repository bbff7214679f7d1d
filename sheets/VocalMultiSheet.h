// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "device/EffectsFile.h"
#include "sheets/SheetTypes.h"
#include "sheets/StructuredSheet.h"

namespace sheetlark {

// The blocks of a VOCAL MULTI patch: compressor, enhancer, 4-band equalizer, noise suppressor and delay.
std::vector<SheetBlock> VocalMultiBlocks(const PatchRecord& record);

// The VOCAL MULTI body.
SheetLines VocalMultiLines(const PatchRecord& record);

} // namespace sheetlark
