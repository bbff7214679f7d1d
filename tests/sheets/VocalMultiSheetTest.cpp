// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/VocalMultiSheet.h"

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

// A vocal patch with every block on and the table lookups at the ends of their tables.
PatchRecord EverythingOn()
{
    return MakeRecord("VOX",
        {
            {13, 1}, {14, 10}, {15, 20}, {16, 30}, // compressor
            {17, 1}, {18, 40}, {19, 0}, {20, 50}, {21, 60}, {22, 70}, // enhancer
            {23, 1}, {24, 20}, {25, 32}, {26, 0}, {27, 0}, {28, 8}, // equaliser
            {29, 20}, {30, 5}, {31, 0}, {32, 21}, //
            {33, 1}, {34, 15}, {35, 25}, // noise suppressor
            {36, 1}, {37, 0}, {38, 33}, {39, 44}, {40, 300}, {41, 500}, // delay
        });
}

TEST(VocalMultiSheet, WholeSheetWithEveryBlockOn)
{
    const SheetLines expected = {
        "Compressor: On",
        "  Sustain: 10",
        "  Attack: 20",
        "  Level: 30",
        "",
        "Enhancer: On",
        "  Sens: 40",
        "  Freq: 1.00 kHz",
        "  MixLevel: 50",
        "  LowMixLevel: 60",
        "  Level: 70",
        "",
        "4-band Equalizer:On",
        "  LowGain: 0 dB",
        "  LowMidGain: +12 dB",
        "  LowMidFreq: 100 Hz",
        "  LowMidQ: 0.5",
        "  HiMidGain: -12 dB",
        "  HiMidFreq: 10.0 kHz",
        "  HiMidQ: 16",
        "  HiGain: -20 dB",
        "  Level: +1 dB",
        "",
        "Noise Suppressor: On",
        "  Threshold: 15",
        "  Release: 25",
        "",
        "Delay: Single",
        "  DelayFeedback: 33",
        "  DelayLevel: 44",
        "  Delay Time: 300 ms",
    };
    EXPECT_EQ(VocalMultiLines(EverythingOn()), expected);
}

TEST(VocalMultiSheet, EveryBlockOffLeavesNineLines)
{
    const auto record = WithWords(EverythingOn(), {{13, 0}, {17, 0}, {23, 0}, {33, 0}, {36, 0}});
    const SheetLines expected = {
        "Compressor: Off",
        "",
        "Enhancer: Off",
        "",
        "4-band Equalizer:Off",
        "",
        "Noise Suppressor: Off",
        "",
        "Delay: Off",
    };
    EXPECT_EQ(VocalMultiLines(record), expected);
}

TEST(VocalMultiSheet, AnyNonZeroSwitchIsOn)
{
    struct Case {
        const char* catches;
        std::int32_t compressorSwitch;
        const char* header;
    };
    const Case cases[] = {{"switch 2", 2, "Compressor: 2"}, {"a stored 0xFFFF", 0xFFFF, "Compressor: -1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.catches);
        const SheetLines expected = {c.header, "  Sustain: 10", "  Attack: 20", "  Level: 30"};
        EXPECT_EQ(
            BlockStartingWith(VocalMultiLines(WithWords(EverythingOn(), {{13, c.compressorSwitch}})), "Compressor: "),
            expected);
    }
}

TEST(VocalMultiSheet, DelaySwitchAndModeCombinations)
{
    struct Case {
        const char* catches;
        std::int32_t delaySwitch, mode;
        SheetLines expected;
    };
    const Case cases[] = {
        {"single uses word 40", 1, 0,
            {"Delay: Single", "  DelayFeedback: 33", "  DelayLevel: 44", "  Delay Time: 300 ms"}},
        {"tap uses word 41", 1, 1, {"Delay: Tap", "  DelayFeedback: 33", "  DelayLevel: 44", "  Delay Time: 500 ms"}},
        {"mode 3 shows its number and uses word 41", 1, 3,
            {"Delay: 3", "  DelayFeedback: 33", "  DelayLevel: 44", "  Delay Time: 500 ms"}},
        {"switch 2 shows its number, not the mode", 2, 1,
            {"Delay: 2", "  DelayFeedback: 33", "  DelayLevel: 44", "  Delay Time: 500 ms"}},
        {"off hides the lines whatever the mode", 0, 1, {"Delay: Off"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.catches);
        const SheetLines lines = VocalMultiLines(WithWords(EverythingOn(), {{36, c.delaySwitch}, {37, c.mode}}));
        EXPECT_EQ(BlockStartingWith(lines, "Delay: "), c.expected);
        EXPECT_EQ(lines.back(), c.expected.back()) << "no line follows the delay block";
    }
}

TEST(VocalMultiSheet, ValuesAtAndBeyondTheTableEnds)
{
    struct Case {
        const char* catches;
        Words words;
        const char* label;
        const char* expected;
    };
    const Case cases[] = {
        {"last enhancer frequency", {{19, 10}}, "  Freq: ", "  Freq: 10.0 kHz"},
        {"enhancer frequency past the table", {{19, 11}}, "  Freq: ", "  Freq: [11]?"},
        {"negative enhancer frequency", {{19, -1}}, "  Freq: ", "  Freq: [-1]?"},
        {"equaliser frequency past the table", {{26, 21}}, "  LowMidFreq: ", "  LowMidFreq: [21]?"},
        {"Q past the table", {{30, 6}}, "  HiMidQ: ", "  HiMidQ: [6]?"},
        {"a gain of FF FF is -1 before the centre is taken", {{24, 0xFFFF}}, "  LowGain: ", "  LowGain: -21 dB"},
        {"a negative delay time", {{40, -5}}, "  Delay Time: ", "  Delay Time: -5 ms"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.catches);
        EXPECT_EQ(LineStartingWith(VocalMultiLines(WithWords(EverythingOn(), c.words)), c.label), c.expected);
    }
}

} // namespace
} // namespace sheetlark
