// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/CosmGtrAmpSheet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "tests/sheets/SheetTestHelpers.h"
#include "tests/support/Fixtures.h"

namespace sheetlark {
namespace {

using testing::BlockStartingWith;
using testing::MakeRecord;
using testing::SetWord;

using testing::WithWords;
using testing::Words;

// A guitar patch with every block on and a distinct value in every word the sheet can show.
PatchRecord EverythingOn()
{
    return MakeRecord("LEAD",
        {
            {13, 101}, {14, 102}, {15, 103}, // compressor effect
            {16, 1}, {17, 1}, {18, 50}, {19, 40}, {20, 60}, {21, 70}, {22, 30}, {23, 80}, {24, 1}, // preamp
            {26, 1}, {27, 3}, {28, 10}, {29, 90}, {30, 5}, // speaker simulator
            {31, 1}, {32, 20}, {33, 30}, // noise suppressor
            {34, 1}, {35, 2}, {36, 11}, {37, 12}, {38, 13}, {39, 14}, // flanger
            {40, 21}, {41, 22}, {42, 4242}, {43, 23}, // chorus
            {44, 31}, {45, 32}, {46, 33}, {47, 34}, // phaser
            {48, 2}, {49, 41}, {50, 42}, // tremolo/pan
            {51, 1}, {52, 0}, {53, 25}, {54, 60}, {55, 400}, {56, 999}, // delay
        });
}

TEST(CosmGtrAmpSheet, WholeSheetWithEveryBlockOn)
{
    const SheetLines expected = {
        "Preamp: CLEAN",
        "  Volume: 50",
        "  Bass: 40",
        "  Middle: 60",
        "  Treble: 70",
        "  Presence: 30",
        "  Master: 80",
        "  Bright: On",
        "",
        "Speaker Sim: TWIN",
        "  Mic Set: 10 cm",
        "  Mic Level: 90",
        "  Dir Level: 5",
        "",
        "Noise Suppressor: On",
        "  Threshold: 20",
        "  Release: 30",
        "",
        "FX: Flanger",
        "  Rate: 11",
        "  Depth: 12",
        "  Manual: 13",
        "  Resonance: 14",
        "",
        "Delay: Single",
        "  Delay Time: 400 ms",
        "  Feedback: 25",
        "  Effect Level: 60",
    };
    EXPECT_EQ(CosmGtrAmpLines(EverythingOn()), expected);
}

TEST(CosmGtrAmpSheet, EveryBlockOffLeavesTheHeaders)
{
    const auto record = WithWords(EverythingOn(), {{16, 0}, {26, 0}, {31, 0}, {34, 0}, {51, 0}});
    const SheetLines expected = {
        "Preamp: Off",
        "",
        "Speaker Sim: Off",
        "",
        "Noise Suppressor: Off",
        "",
        "FX: Off",
        "",
        "Delay: Off",
    };
    EXPECT_EQ(CosmGtrAmpLines(record), expected);
}

TEST(CosmGtrAmpSheet, PreampLinesFollowTheAmpType)
{
    struct Case {
        const char* catches;
        Words words;
        SheetLines expected;
    };
    const Case cases[] = {
        {"MATCH has no Middle or Bright and a reversed Presence", {{17, 3}, {22, 35}},
            {"Preamp: MATCH", "  Volume: 50", "  Bass: 40", "  Treble: 70", "  Presence: -35", "  Master: 80"}},
        {"a Presence of 0 gets no minus sign", {{17, 3}, {22, 0}},
            {"Preamp: MATCH", "  Volume: 50", "  Bass: 40", "  Treble: 70", "  Presence: 0", "  Master: 80"}},
        {"VO DRV is shaped like MATCH", {{17, 4}},
            {"Preamp: VO DRV", "  Volume: 50", "  Bass: 40", "  Treble: 70", "  Presence: -30", "  Master: 80"}},
        {"BLUES has all eight lines", {{17, 5}},
            {"Preamp: BLUES", "  Volume: 50", "  Bass: 40", "  Middle: 60", "  Treble: 70", "  Presence: 30",
                "  Master: 80", "  Bright: On"}},
        {"MS(1) has a Middle but no Bright", {{17, 7}},
            {"Preamp: MS(1)", "  Volume: 50", "  Bass: 40", "  Middle: 60", "  Treble: 70", "  Presence: 30",
                "  Master: 80"}},
        {"a negative type counts as below 3 and is never looked up", {{17, -1}, {24, 0}},
            {"Preamp: [-1]?", "  Volume: 50", "  Bass: 40", "  Middle: 60", "  Treble: 70", "  Presence: 30",
                "  Master: 80", "  Bright: Off"}},
        {"a type past the table is never looked up", {{17, 13}},
            {"Preamp: [13]?", "  Volume: 50", "  Bass: 40", "  Middle: 60", "  Treble: 70", "  Presence: 30",
                "  Master: 80"}},
        {"switch 2 shows its number and the lines follow", {{16, 2}},
            {"Preamp: 2", "  Volume: 50", "  Bass: 40", "  Middle: 60", "  Treble: 70", "  Presence: 30",
                "  Master: 80", "  Bright: On"}},
        {"switch off hides every line whatever the type", {{16, 0}, {17, 3}}, {"Preamp: Off"}},
        {"a word holding FF FF prints as -1", {{18, 0xFFFF}, {24, 2}},
            {"Preamp: CLEAN", "  Volume: -1", "  Bass: 40", "  Middle: 60", "  Treble: 70", "  Presence: 30",
                "  Master: 80", "  Bright: 2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.catches);
        EXPECT_EQ(PreampLines(WithWords(EverythingOn(), c.words)), c.expected);
    }
}

TEST(CosmGtrAmpSheet, SpeakerSimulatorBlock)
{
    struct Case {
        const char* catches;
        Words words;
        SheetLines expected;
    };
    const Case cases[] = {
        {"Mic Set 0 is the centre", {{28, 0}},
            {"Speaker Sim: TWIN", "  Mic Set: CENTER", "  Mic Level: 90", "  Dir Level: 5"}},
        {"the lower-case speaker is its own model", {{27, 4}},
            {"Speaker Sim: twin", "  Mic Set: 10 cm", "  Mic Level: 90", "  Dir Level: 5"}},
        {"a speaker past the table is never looked up", {{27, 14}},
            {"Speaker Sim: [14]?", "  Mic Set: 10 cm", "  Mic Level: 90", "  Dir Level: 5"}},
        {"off hides the microphone lines", {{26, 0}}, {"Speaker Sim: Off"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.catches);
        EXPECT_EQ(BlockStartingWith(CosmGtrAmpLines(WithWords(EverythingOn(), c.words)), "Speaker Sim: "), c.expected);
    }
}

TEST(CosmGtrAmpSheet, EffectBlockShowsOnlyTheSelectedType)
{
    struct Case {
        const char* catches;
        Words words;
        SheetLines expected;
    };
    const Case cases[] = {
        {"compressor effect reads the words ahead of the preamp", {{35, 0}},
            {"FX: Compressor", "  Sustain: 101", "  Attack: 102", "  Level: 103"}},
        {"chorus skips word 42", {{35, 1}}, {"FX: Chorus", "  Rate: 21", "  Depth: 22", "  Effect Level: 23"}},
        {"phaser", {{35, 3}}, {"FX: Phaser", "  Rate: 31", "  Depth: 32", "  Manual: 33", "  Resonance: 34"}},
        {"tremolo/pan names its mode", {{35, 4}}, {"FX: Tremolo/Pan", "  Mode: PAN-TRI", "  Rate: 41", "  Depth: 42"}},
        {"a tremolo mode past the table is never looked up", {{35, 4}, {48, 4}},
            {"FX: Tremolo/Pan", "  Mode: [4]?", "  Rate: 41", "  Depth: 42"}},
        {"an unknown type", {{35, 9}}, {"FX: [9]?", "  Unknown Effect"}},
        {"a negative type", {{35, -1}}, {"FX: [-1]?", "  Unknown Effect"}},
        {"off hides the parameters whatever the type", {{34, 0}, {35, 9}}, {"FX: Off"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.catches);
        const SheetLines lines = CosmGtrAmpLines(WithWords(EverythingOn(), c.words));
        EXPECT_EQ(BlockStartingWith(lines, "FX: "), c.expected);
        EXPECT_EQ(lines.back().rfind("  Effect Level: ", 0), 0u) << "the delay block still follows";
    }
}

TEST(CosmGtrAmpSheet, DelayModeChoosesTheTimeWord)
{
    struct Case {
        const char* catches;
        Words words;
        SheetLines expected;
    };
    const Case cases[] = {
        {"single mode uses word 55", {{51, 1}, {52, 0}},
            {"Delay: Single", "  Delay Time: 400 ms", "  Feedback: 25", "  Effect Level: 60"}},
        {"tap mode uses word 56", {{51, 1}, {52, 1}},
            {"Delay: Tap", "  Delay Time: 999 ms", "  Feedback: 25", "  Effect Level: 60"}},
        {"any other mode shows its number and uses word 56", {{51, 1}, {52, 2}},
            {"Delay: 2", "  Delay Time: 999 ms", "  Feedback: 25", "  Effect Level: 60"}},
        {"switch 3 shows its number whatever the mode", {{51, 3}, {52, 1}},
            {"Delay: 3", "  Delay Time: 999 ms", "  Feedback: 25", "  Effect Level: 60"}},
        {"a negative time", {{55, -1}},
            {"Delay: Single", "  Delay Time: -1 ms", "  Feedback: 25", "  Effect Level: 60"}},
        {"off ends the sheet", {{51, 0}}, {"Delay: Off"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.catches);
        const SheetLines lines = CosmGtrAmpLines(WithWords(EverythingOn(), c.words));
        EXPECT_EQ(BlockStartingWith(lines, "Delay: "), c.expected);
        EXPECT_EQ(lines.back(), c.expected.back());
    }
}

} // namespace
} // namespace sheetlark
