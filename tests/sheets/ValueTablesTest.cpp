// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/ValueTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace sheetlark {
namespace {

// Catches a typo in any of the 101 literals: the recorder's scale is 50 ms times 10^(i/50).
TEST(ValueTables, ReleaseTimesFollowTheLogarithmicScale)
{
    for (std::size_t i = 0; i < kReleaseTimes.size(); ++i) {
        const double ms = 50.0 * std::pow(10.0, static_cast<double>(i) / 50.0);
        const auto whole = static_cast<long>(std::floor(ms + 1e-9));
        EXPECT_EQ(kReleaseTimes[i], std::to_string(whole)) << "entry " << i;
    }
}

} // namespace
} // namespace sheetlark
