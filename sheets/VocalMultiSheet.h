// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device/EffectsFile.h"
#include "sheets/SheetTypes.h"

namespace sheetlark {

// The VOCAL MULTI body: compressor, enhancer, 4-band equalizer, noise suppressor and delay.
SheetLines VocalMultiLines(const PatchRecord& record);

} // namespace sheetlark
