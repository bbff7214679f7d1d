// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as an effects file: every sheet and list row must be clean UTF-8 text, one line per line.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzTarget.h"
#include "fuzz/InputChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace sheetlark::fuzzing;
    return Require("fuzz_effects", CheckEffectsFile({data, size}));
}
