// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a song file: the sheet's header lines must be clean, and reading the file must agree
// with splitting its bytes.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzTarget.h"
#include "fuzz/InputChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace sheetlark::fuzzing;
    static const ScratchFolder scratch("fuzz-song");
    return Require("fuzz_song", CheckSongFile({data, size}, scratch.Path()));
}
