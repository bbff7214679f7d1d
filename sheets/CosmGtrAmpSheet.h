// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "device/EffectsFile.h"
#include "sheets/SheetTypes.h"
#include "sheets/StructuredSheet.h"

namespace sheetlark {

// The preamp block: "Preamp: ..." and, when the preamp is on, its parameter lines.
SheetLines PreampLines(const PatchRecord& record);

// The blocks of a COSM GTR AMP patch: preamp, speaker simulator, noise suppressor, effect and delay.
std::vector<SheetBlock> CosmGtrAmpBlocks(const PatchRecord& record);

// The whole COSM GTR AMP body: preamp, speaker simulator, noise suppressor, effect and delay.
SheetLines CosmGtrAmpLines(const PatchRecord& record);

} // namespace sheetlark
