// SPDX-License-Identifier: GPL-3.0-or-later
// Two hostile effects files and a hostile text, compared and searched (fuzz/CompareChecks.cpp).
//
// Input: one byte n, then n bytes of text to find, then the old file and the new file, half of the
// rest each.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzTarget.h"
#include "fuzz/InputChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return sheetlark::fuzzing::Require("fuzz_compare", sheetlark::fuzzing::CheckComparison({data, size}));
}
