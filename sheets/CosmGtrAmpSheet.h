// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device/EffectsFile.h"
#include "sheets/SheetTypes.h"

namespace sheetlark {

// The preamp block: "Preamp: ..." and, when the preamp is on, its parameter lines.
SheetLines PreampLines(const PatchRecord& record);

// The whole COSM GTR AMP body: preamp, speaker simulator, noise suppressor, effect and delay.
SheetLines CosmGtrAmpLines(const PatchRecord& record);

} // namespace sheetlark
