// SPDX-License-Identifier: GPL-3.0-or-later
// Any text as a system's mount table, sysfs attributes, label links and udev data: the drive
// queries must neither crash nor hang, and what they answer must be sane.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzTarget.h"
#include "fuzz/InputChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace sheetlark::fuzzing;
    static const ScratchFolder scratch("fuzz-mounts");
    return Require("fuzz_mounts", CheckDriveTree({data, size}, scratch.Path()));
}
