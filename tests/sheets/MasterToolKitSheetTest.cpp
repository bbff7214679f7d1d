// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/MasterToolKitSheet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "tests/sheets/SheetTestHelpers.h"
#include "tests/support/Fixtures.h"

namespace sheetlark {
namespace {

using testing::BlockStartingWith;
using testing::LineStartingWith;
using testing::MakeRecord;
using testing::SetWord;

using testing::WithWords;
using testing::Words;

// A mastering patch with both switches on; each band's settings differ, so a band mix-up shows.
PatchRecord EverythingOn()
{
    // Words 13 and 14 are the compressor and limiter switches; the other values give each band a
    // distinct shown value, e.g. thresholds 24, 20 and 28 show as 0, -4 and +4 dB, a threshold
    // being the value minus 24.
    return MakeRecord("MIX",
        {
            {13, 1}, {14, 1}, // compressor, limiter
            {15, 30}, {16, 5}, {17, 16}, {18, 50}, // input
            {19, 24}, {20, 20}, {21, 28}, // thresholds low, mid, high
            {22, 0}, {23, 6}, {24, 13}, // ratios
            {25, 10}, {26, 20}, {27, 30}, // attacks
            {28, 0}, {29, 50}, {30, 100}, // releases
            {31, 80}, {32, 92}, {33, 0}, // mixer
            {34, 18}, {35, 7}, {36, 15}, // limiter
            {37, 68}, // output
        });
}

// Lays blocks out as a sheet does: one empty line between two blocks and none before the first or
// after the last, so an empty list gives no lines.
SheetLines Joined(std::initializer_list<SheetLines> blocks)
{
    SheetLines lines;
    for (const SheetLines& block : blocks) {
        if (!lines.empty())
            lines.emplace_back();
        lines.insert(lines.end(), block.begin(), block.end());
    }
    return lines;
}

// The whole sheet for each state of the two switches: a block that is off shows only its header.
TEST(MasterToolKitSheet, WholeSheetForEachStateOfTheSwitches)
{
    // Input gain 30 shows as +6 dB (value minus 24), delay time 5 as 5 ms, and split points 16 and
    // 50 index the low and high frequency tables.
    const SheetLines input = {
        "Input:",
        "  Gain: +6 dB",
        "  DelayTime: 5 ms",
        "  SplitFreq_L: 100 Hz",
        "  SplitFreq_H: 5.0 kHz",
    };
    // Ratios 0, 6 and 13 show as 1:1.00, 1:2.00 and 1: INF, and releases 0, 50 and 100 as 50, 500
    // and 5000 ms, so both table ends are covered.
    const SheetLines compressorOn = {
        "Compressor: On",
        "  Lo Threshold: 0 dB",
        "  Lo Ratio: 1:1.00",
        "  Lo Attack: 10 ms",
        "  Lo Release: 50 ms",
        "  Mid Threshold: -4 dB",
        "  Mid Ratio: 1:2.00",
        "  Mid Attack: 20 ms",
        "  Mid Release: 500 ms",
        "  Hi Threshold: +4 dB",
        "  Hi Ratio: 1: INF",
        "  Hi Attack: 30 ms",
        "  Hi Release: 5000 ms",
    };
    // Mixer levels are the value minus 80: 80, 92 and 0 give 0, +12 and -80 dB.
    const SheetLines mixer = {
        "Mixer:",
        "  Lo Level: 0 dB",
        "  Mid Level: +12 dB",
        "  Hi Level: -80 dB",
    };
    const SheetLines limiterOn = {
        "Limiter: On",
        "  Threshold: -6 dB",
        "  Attack: 7 ms",
        "  Release: 99 ms",
    };
    // Output 68 shows as -12 dB, also the value minus 80.
    const SheetLines output = {
        "Output:",
        "  Level: -12 dB",
    };
    // An off switch leaves only the header line; input, mixer and output appear in every case.
    const SheetLines compressorOff = {"Compressor: Off"};
    const SheetLines limiterOff = {"Limiter: Off"};
    struct Case {
        const char* catches;
        std::int32_t compressor, limiter;
        SheetLines expected;
    };
    const Case cases[] = {
        {"both on", 1, 1, Joined({input, compressorOn, mixer, limiterOn, output})},
        {"both off", 0, 0, Joined({input, compressorOff, mixer, limiterOff, output})},
        {"compressor only", 1, 0, Joined({input, compressorOn, mixer, limiterOff, output})},
        {"limiter only", 0, 1, Joined({input, compressorOff, mixer, limiterOn, output})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.catches);
        EXPECT_EQ(MasterToolKitLines(WithWords(EverythingOn(), {{13, c.compressor}, {14, c.limiter}})), c.expected);
    }
}

// Any switch value other than 0 shows the whole block, with the raw value in place of On: 2 prints
// as 2, and 0xFFFF as -1.
TEST(MasterToolKitSheet, SwitchValuesOtherThanOneCountAsOn)
{
    const SheetLines lines = MasterToolKitLines(WithWords(EverythingOn(), {{13, 2}, {14, 0xFFFF}}));
    EXPECT_EQ(BlockStartingWith(lines, "Compressor: ").size(), 13u);
    // Index 6 is the compressor header: five input lines, then the empty line between blocks.
    EXPECT_EQ(lines[6], "Compressor: 2");
    const SheetLines limiter = {"Limiter: -1", "  Threshold: -6 dB", "  Attack: 7 ms", "  Release: 99 ms"};
    EXPECT_EQ(BlockStartingWith(lines, "Limiter: "), limiter);
}

// Each case overwrites one word and checks one labelled line; values outside a table show as
// [value]? and keep the row's unit, and low split values 0 and 1 show only ?.
TEST(MasterToolKitSheet, ValuesAtAndBeyondTheirBounds)
{
    struct Case {
        const char* catches;
        int word;
        std::int32_t value;
        const char* label;
        const char* expected;
    };
    const Case cases[] = {
        {"split low 0 has no frequency", 17, 0, "  SplitFreq_L: ", "  SplitFreq_L: ? Hz"},
        {"split low 1 has no frequency", 17, 1, "  SplitFreq_L: ", "  SplitFreq_L: ? Hz"},
        {"split low 2", 17, 2, "  SplitFreq_L: ", "  SplitFreq_L: 20 Hz"},
        {"split low 32", 17, 32, "  SplitFreq_L: ", "  SplitFreq_L: 630 Hz"},
        {"split low 33 is not offered, unit kept", 17, 33, "  SplitFreq_L: ", "  SplitFreq_L: [33]? Hz"},
        {"split low negative", 17, -1, "  SplitFreq_L: ", "  SplitFreq_L: [-1]? Hz"},
        {"split high 39", 18, 39, "  SplitFreq_H: ", "  SplitFreq_H: [39]? kHz"},
        {"split high 40 is the first entry", 18, 40, "  SplitFreq_H: ", "  SplitFreq_H: 1.6 kHz"},
        {"split high 60 is the last entry", 18, 60, "  SplitFreq_H: ", "  SplitFreq_H: 16.0 kHz"},
        {"split high 61", 18, 61, "  SplitFreq_H: ", "  SplitFreq_H: [61]? kHz"},
        {"ratio 12", 23, 12, "  Mid Ratio: ", "  Mid Ratio: 1:16.0"},
        {"ratio 14 has no unit", 23, 14, "  Mid Ratio: ", "  Mid Ratio: [14]?"},
        {"release 101 keeps its unit", 29, 101, "  Mid Release: ", "  Mid Release: [101]? ms"},
        {"negative release", 30, -1, "  Hi Release: ", "  Hi Release: [-1]? ms"},
        {"limiter release 100", 36, 100, "  Release: ", "  Release: 5000 ms"},
        {"input gain 0", 15, 0, "  Gain: ", "  Gain: -24 dB"},
        {"input gain 24", 15, 24, "  Gain: ", "  Gain: 0 dB"},
        {"threshold 30", 20, 30, "  Mid Threshold: ", "  Mid Threshold: +6 dB"},
        {"limiter threshold 0", 34, 0, "  Threshold: ", "  Threshold: -24 dB"},
        {"mixer level 92", 33, 92, "  Hi Level: ", "  Hi Level: +12 dB"},
        {"output 92 has no plus sign", 37, 92, "  Level: ", "  Level: 12 dB"},
        {"output 80", 37, 80, "  Level: ", "  Level: 0 dB"},
        {"negative attack", 35, -3, "  Attack: ", "  Attack: -3 ms"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.catches);
        // The labels "  Threshold: ", "  Attack: " and "  Release: " begin only limiter lines,
        // since each compressor line puts a band before them.
        EXPECT_EQ(
            LineStartingWith(MasterToolKitLines(WithWords(EverythingOn(), {{c.word, c.value}})), c.label), c.expected);
    }
}

} // namespace
} // namespace sheetlark
