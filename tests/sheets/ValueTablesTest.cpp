// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/ValueTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "sheets/ValueText.h"

namespace sheetlark {
namespace {

TEST(ValueTables, SplitFrequenciesThroughTheMasterToolKitBounds)
{
    const auto low = [](std::int32_t code) { return TableText(code, kSplitLowFrequencies, 0, 32, 0); };
    EXPECT_EQ(low(0), "?");
    EXPECT_EQ(low(1), "?");
    EXPECT_EQ(low(2), "20");
    EXPECT_EQ(low(32), "630");
    EXPECT_EQ(low(33), "[33]?") << "710 Hz is in the table but not offered";

    const auto high = [](std::int32_t code) { return TableText(code, kSplitHighFrequencies, 40, 60, 40); };
    EXPECT_EQ(high(40), "1.6");
    EXPECT_EQ(high(60), "16.0");
    EXPECT_EQ(high(39), "[39]?");
    EXPECT_EQ(high(61), "[61]?");
}

TEST(ValueTables, TextsThatDifferOnlyInDetail)
{
    EXPECT_EQ(kCompressionRatios[13], "1: INF");
    EXPECT_EQ(kCompressionRatios[12], "1:16.0");
    EXPECT_EQ(kSpeakerTypes[3], "TWIN");
    EXPECT_EQ(kSpeakerTypes[4], "twin");
    EXPECT_EQ(kBankNames[4], "MT");
    EXPECT_EQ(kEqQValues[0], "0.5");
}

TEST(ValueTables, ReleaseTimesNamedEntries)
{
    EXPECT_EQ(kReleaseTimes[0], "50");
    EXPECT_EQ(kReleaseTimes[15], "99");
    EXPECT_EQ(kReleaseTimes[50], "500");
    EXPECT_EQ(kReleaseTimes[100], "5000");
    EXPECT_EQ(TableText(101, kReleaseTimes, 0, 100, 0), "[101]?");
}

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
