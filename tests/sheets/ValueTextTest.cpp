// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/ValueText.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "sheets/ValueTables.h"

namespace sheetlark {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(NumberText, SignedDecimalWithoutPaddingOrPlus)
{
    EXPECT_EQ(NumberText(0), "0");
    EXPECT_EQ(NumberText(42), "42");
    EXPECT_EQ(NumberText(-1), "-1");
    EXPECT_EQ(NumberText(-32768), "-32768");
    EXPECT_EQ(NumberText(std::numeric_limits<std::int32_t>::min()), "-2147483648");
}

TEST(SwitchText, OffOnOrTheNumber)
{
    struct Case {
        const char* catches;
        std::int32_t value;
        const char* expected;
    };
    const Case cases[] = {
        {"zero is the off text", 0, "Off"},
        {"one is the on text", 1, "TWIN"},
        {"two is not taken as on text", 2, "2"},
        {"a stored 0xFFFF is not taken as on text", -1, "-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.catches);
        EXPECT_EQ(SwitchText(c.value, "Off", "TWIN"), c.expected);
    }
}

TEST(GainText, CentredOnTwenty)
{
    struct Case {
        const char* catches;
        std::int16_t value;
        const char* expected;
    };
    const Case cases[] = {
        {"centre has no sign", 20, "0 dB"},
        {"one above gets a plus", 21, "+1 dB"},
        {"one below keeps its own minus", 19, "-1 dB"},
        {"top of the range", 32, "+12 dB"},
        {"bottom of the range", 8, "-12 dB"},
        {"zero", 0, "-20 dB"},
        {"stored 0xFFFF is -1, not 65535", -1, "-21 dB"},
        {"the lowest stored value does not wrap", std::numeric_limits<std::int16_t>::min(), "-32788 dB"},
        {"the highest stored value does not wrap", std::numeric_limits<std::int16_t>::max(), "+32747 dB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.catches);
        EXPECT_EQ(GainText(c.value), c.expected);
    }
}

TEST(OffsetText, SignedDifferenceThenSuffix)
{
    struct Case {
        const char* catches;
        std::int32_t value;
        std::int32_t centre;
        const char* expected;
    };
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    const Case cases[] = {
        {"centre 24 itself", 24, 24, "0 dB"},
        {"one above 24", 25, 24, "+1 dB"},
        {"zero below 24", 0, 24, "-24 dB"},
        {"twice the centre", 48, 24, "+24 dB"},
        {"centre 80 itself", 80, 80, "0 dB"},
        {"zero below 80", 0, 80, "-80 dB"},
        {"negative stored value", -1, 24, "-25 dB"},
        {"difference below the 32-bit range does not overflow", kMin, 20, "-2147483668 dB"},
        {"difference above the 32-bit range does not overflow", kMax, -1, "+2147483648 dB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.catches);
        EXPECT_EQ(OffsetText(c.value, c.centre, " dB"), c.expected);
    }
}

TEST(TableText, BoundsBothIncludedElseBracketed)
{
    constexpr std::array<std::string_view, 3> table = {"first", "middle", "last"};
    struct Case {
        const char* catches;
        std::int32_t value, low, high, base;
        const char* expected;
    };
    const Case cases[] = {
        {"low bound is accepted", 0, 0, 2, 0, "first"},
        {"high bound is accepted", 2, 0, 2, 0, "last"},
        {"one below low", -1, 0, 2, 0, "[-1]?"},
        {"one above high", 3, 0, 2, 0, "[3]?"},
        {"base 40 selects the first entry for 40", 40, 40, 42, 40, "first"},
        {"base 40: 42 is the third entry", 42, 40, 42, 40, "last"},
        {"base 40: 39 is below the bounds", 39, 40, 42, 40, "[39]?"},
        {"bounds wider than the table never read past its end", 5, 0, 10, 0, "[5]?"},
        {"a base above low never reads before the table", 0, 0, 2, 1, "[0]?"},
        {"value - base beyond the 32-bit range", std::numeric_limits<std::int32_t>::max(),
            std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(),
            std::numeric_limits<std::int32_t>::min(), "[2147483647]?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.catches);
        EXPECT_EQ(TableText(c.value, table, c.low, c.high, c.base), c.expected);
    }
}

TEST(NameText, WholeTableFromZero)
{
    EXPECT_EQ(NameText(0, kPreampTypes), "JC-120");
    EXPECT_EQ(NameText(12, kPreampTypes), "METAL D");
    EXPECT_EQ(NameText(13, kPreampTypes), "[13]?");
    EXPECT_EQ(NameText(-1, kPreampTypes), "[-1]?");
    EXPECT_EQ(NameText(0, std::span<const std::string_view> {}), "[0]?");
}

TEST(ZeroPadText, LastWidthCharactersOfZerosAndNumber)
{
    struct Case {
        const char* catches;
        std::int32_t n, width;
        const char* expected;
    };
    const Case cases[] = {
        {"list row of patch 1", 1, 3, "001"},
        {"list row of patch 80", 80, 3, "080"},
        {"sheet number of patch 1", 1, 2, "01"},
        {"sheet number of patch 80", 80, 2, "80"},
        {"zero", 0, 3, "000"},
        {"a longer number keeps its last digits", 1234, 3, "234"},
        {"100 in two places", 100, 2, "00"},
        {"the minus sign counts as a character", -5, 3, "0-5"},
        {"no width gives no text", 7, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.catches);
        EXPECT_EQ(ZeroPadText(c.n, c.width), c.expected);
    }
}

TEST(CharsToText, BytesBeforeTheFirstZeroAtMostN)
{
    struct Case {
        const char* catches;
        Bytes field;
        std::string expected;
    };
    const Case cases[] = {
        {"first byte zero", {0, 'A', 'B', 'C', 'D', 'E', 'F', 'G'}, ""},
        {"eight letters and no zero", {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J'}, "ABCDEFGH"},
        {"a zero byte ends the text", {'A', 'B', 0, 'C', 'D', 'E', 'F', 'G'}, "AB"},
        {"8-bit bytes are kept as they are", {'c', 'a', 'f', 0xE9, 0}, "caf\xE9"},
        {"a field shorter than n is never read past", {'A', 'B', 'C'}, "ABC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.catches);
        EXPECT_EQ(CharsToText(c.field, 8), c.expected);
    }
}

Bytes LittleEndianWords(std::initializer_list<std::uint16_t> words)
{
    Bytes bytes;
    for (const std::uint16_t w : words) {
        bytes.push_back(static_cast<std::uint8_t>(w & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(w >> 8));
    }
    return bytes;
}

TEST(WordsToText, LowBytesBeforeTheFirstZeroWordAtMostN)
{
    struct Case {
        const char* catches;
        Bytes field;
        std::string expected;
    };
    const Case cases[] = {
        {"a zero word ends the name", LittleEndianWords({0x41, 0x42, 0, 0x43, 0x44, 0x45, 0x46, 0x47}), "AB"},
        {"only the low byte is a character", LittleEndianWords({0x4142, 0x43}), "BC"},
        {"a zero low byte with a high byte does not end the name", LittleEndianWords({0x41, 0x0100, 0x43, 0}),
            std::string("A\0C", 3)},
        {"at most eight words", LittleEndianWords({'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J'}), "ABCDEFGH"},
        {"a field shorter than n words is never read past", LittleEndianWords({'A', 'B'}), "AB"},
        {"an odd last byte is not a word", Bytes {'A', 0, 'B'}, "A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.catches);
        EXPECT_EQ(WordsToText(c.field, 8), c.expected);
    }
}

} // namespace
} // namespace sheetlark
