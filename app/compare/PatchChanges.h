// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "sheets/EffectsDocument.h"

namespace sheetlark {

// A patch's changes from one file to another in the history's words, "Volume 70 -> 55, Name CLEAN ->
// LEAD"; empty when its sheets show none. This unit holds no Qt header: the history's header names a
// member "slots", which Qt's keyword macro would swallow.
std::string PatchChangesText(const EffectsDocument& before, const EffectsDocument& after, PatchPosition position);

} // namespace sheetlark
