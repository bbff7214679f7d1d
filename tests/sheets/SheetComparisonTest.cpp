// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/SheetComparison.h"

#include <gtest/gtest.h>

#include "tests/sheets/SheetTestHelpers.h"

namespace sheetlark {
namespace {

using testing::SetName;
using testing::WithWords;
using testing::Words;

// Rows written as text: "= line", "~ old | new", "- line", "+ line".
std::vector<std::string> RowsText(const SheetLines& first, const SheetLines& second)
{
    std::vector<std::string> text;
    // Each row points at a line of one or both sheets by index; the text form lets every case list
    // its expected rows as plain strings.
    for (const ComparisonRow& row : CompareSheets(first, second)) {
        switch (row.kind) {
        case RowKind::Same:
            // A Same row must really join two equal lines; it is checked here so that no case has
            // to restate it.
            EXPECT_EQ(first[row.first], second[row.second]);
            text.push_back("= " + first[row.first]);
            break;
        case RowKind::Changed:
            text.push_back("~ " + first[row.first] + " | " + second[row.second]);
            break;
        case RowKind::OnlyInFirst:
            // A one-sided row carries kNoLine as its index into the other sheet.
            EXPECT_EQ(row.second, kNoLine);
            text.push_back("- " + first[row.first]);
            break;
        case RowKind::OnlyInSecond:
            EXPECT_EQ(row.first, kNoLine);
            text.push_back("+ " + second[row.second]);
            break;
        }
    }
    return text;
}

// A sheet's head: patch, empty, song, folder, algorithm, empty; then body.
SheetLines Sheet(const std::string& patch, const std::string& song, const std::string& folder, SheetLines body)
{
    SheetLines lines = {"Patch: " + patch, "", "Song: " + song, "Folder: " + folder, "Algorithm: COSM GTR AMP", ""};
    lines.insert(lines.end(), body.begin(), body.end());
    return lines;
}

struct ComparisonCase {
    const char* name;
    SheetLines first;
    SheetLines second;
    std::vector<std::string> rows; // without the four common head lines
};

// The shared body that the first cases vary: a Preamp block with two parameters, a blank line,
// then a Delay block.
const SheetLines kBody = {"Preamp: JC-120", "  Volume: 70", "  Middle: 50", "", "Delay: Off"};

// Lines pair by label, the text up to the colon: "Middle: 50" and "Middle: 5" form one Changed
// row. A header switched off pairs with its old header while its parameters fall to OnlyInFirst.
// Lines with no colon never pair, and in these cases the unpaired lines keep their order, with the
// first side's lines before the second's.
const ComparisonCase kComparisonCases[] = {
    {"IdenticalSheetsAreAllSame", kBody, kBody,
        {"= Preamp: JC-120", "=   Volume: 70", "=   Middle: 50", "= ", "= Delay: Off"}},
    {"OneValuePairsByItsLabel", kBody, {"Preamp: JC-120", "  Volume: 70", "  Middle: 5", "", "Delay: Off"},
        {"= Preamp: JC-120", "=   Volume: 70", "~   Middle: 50 |   Middle: 5", "= ", "= Delay: Off"}},
    {"BlockSwitchedOffLosesItsLines", kBody, {"Preamp: Off", "", "Delay: Off"},
        {"~ Preamp: JC-120 | Preamp: Off", "-   Volume: 70", "-   Middle: 50", "= ", "= Delay: Off"}},
    {"BlockSwitchedOnGainsLines", {"Delay: Off"}, {"Delay: Tap", "  Feedback: 25"},
        {"~ Delay: Off | Delay: Tap", "+   Feedback: 25"}},
    {"LinesOfDifferentLabelsStayApart", {"  Rate: 60"}, {"  Depth: 90"}, {"-   Rate: 60", "+   Depth: 90"}},
    {"LinesWithoutALabelNeverPair", {"  ERROR: x", "COSM"}, {"  ERROR: y", "MSTR"},
        {"~   ERROR: x |   ERROR: y", "- COSM", "+ MSTR"}},
    {"PairsKeepTheirOrderAcrossAGap", {"A: 1", "B: 1", "C: 1"}, {"B: 2", "C: 2", "D: 2"},
        {"- A: 1", "~ B: 1 | B: 2", "~ C: 1 | C: 2", "+ D: 2"}},
};

// Parameterized over kComparisonCases; each case's name becomes the test name, so names must stay
// valid test identifiers.
class SheetComparisonTest : public ::testing::TestWithParam<ComparisonCase> { };

TEST_P(SheetComparisonTest, RowsLeaveOutSongAndFolder)
{
    const ComparisonCase& c = GetParam();
    // Different songs and folders on each side must not show.
    const SheetLines first = Sheet("GT01:CLEAN", "LARKSONG", "BR0", c.first);
    // Song and folder differ between the two sides, yet no expected row contains them, because
    // both lines are left out of the comparison.
    const SheetLines second = Sheet("GT01:CLEAN", "OTHER   ", "backup", c.second);
    // The four head lines other than Song and Folder are equal on both sides and always come
    // first.
    std::vector<std::string> expected = {"= Patch: GT01:CLEAN", "= ", "= Algorithm: COSM GTR AMP", "= "};
    expected.insert(expected.end(), c.rows.begin(), c.rows.end());
    EXPECT_EQ(RowsText(first, second), expected);
    // SheetsDiffer then depends on the bodies alone, since everything else that is compared is
    // equal.
    EXPECT_EQ(SheetsDiffer(first, second), c.first != c.second);
}

INSTANTIATE_TEST_SUITE_P(Cases, SheetComparisonTest, ::testing::ValuesIn(kComparisonCases),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Real sheets from records: the comparison of what a patch change does to a sheet.
class RecordComparisonTest : public ::testing::Test {
protected:
    // Bank 0 and patch 1 write the Patch line as GT01; the path defaults to a BR0 folder, and a
    // second path can be passed to show the same record elsewhere.
    SheetLines SheetOf(const PatchRecord& record, std::string_view file = "/media/u/CARD/ROLAND/BR0/Effects3.br1")
    {
        return PatchSheetLines(SheetContext {0, 1, song, file}, record);
    }

    // One song record is shared by every sheet of the fixture, so the Song line never differs.
    SongInfo song {};
    const PatchRecord clean = testing::SampleCardBanks()[0][0]; // every block on, delay single
};

TEST_F(RecordComparisonTest, WhatEachChangeShows)
{
    PatchRecord renamed = clean;
    // Renaming changes only the Patch line, which gives one Changed row.
    SetName(renamed, "LEAD");
    // Setting word 31 to 0 switches the noise suppressor off: its header pairs with the old one,
    // and its two parameter lines appear only in the first sheet.
    const struct {
        const char* what;
        PatchRecord changed;
        std::vector<std::string> differences; // the rows that are not the same
    } cases[] = {
        {"a different name", renamed, {"~ Patch: GT01:CLEAN | Patch: GT01:LEAD"}},
        {"the noise suppressor switched off", WithWords(clean, Words {{31, 0}}),
            {"~ Noise Suppressor: On | Noise Suppressor: Off", "-   Threshold: 20", "-   Release: 30"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> differences;
        // Only rows that are not Same are kept, so each case lists just what its change shows.
        for (const std::string& row : RowsText(SheetOf(clean), SheetOf(c.changed))) {
            if (!row.starts_with("= "))
                differences.push_back(row);
        }
        EXPECT_EQ(differences, c.differences) << c.what;
    }
}

TEST_F(RecordComparisonTest, DifferentAlgorithmKeepsEveryLineOfBothSheets)
{
    const SheetLines first = SheetOf(clean);
    // Word 12 set to 1 switches the sheet to VOCAL MULTI, so the two bodies have almost nothing in
    // common.
    const SheetLines second = SheetOf(WithWords(clean, Words {{12, 1}}));
    const std::vector<std::string> rows = RowsText(first, second);
    EXPECT_NE(std::find(rows.begin(), rows.end(), "~ Algorithm: COSM GTR AMP | Algorithm: VOCAL MULTI"), rows.end());
    // every line but Song and Folder appears once on its side, in order
    SheetLines firstBack, secondBack;
    // Taking each row's index on each side must rebuild each sheet, without Song and Folder, in
    // its own order: no line may be dropped, doubled or moved.
    for (const ComparisonRow& row : CompareSheets(first, second)) {
        if (row.first != kNoLine)
            firstBack.push_back(first[row.first]);
        if (row.second != kNoLine)
            secondBack.push_back(second[row.second]);
    }
    const auto withoutLocation = [](SheetLines lines) {
        // Indices 2 and 3 are the Song and Folder lines.
        lines.erase(lines.begin() + 2, lines.begin() + 4);
        return lines;
    };
    EXPECT_EQ(firstBack, withoutLocation(first));
    EXPECT_EQ(secondBack, withoutLocation(second));
}

TEST_F(RecordComparisonTest, SameRecordInAnotherFolderDoesNotDiffer)
{
    const SheetLines card = SheetOf(clean);
    const SheetLines copy = SheetOf(clean, "/home/u/backup/2026-11/Effects3.br1");
    // The sheets do differ, in the Folder line, which is what gives the two checks below their
    // meaning.
    ASSERT_NE(card, copy);
    EXPECT_FALSE(SheetsDiffer(card, copy));
    // With no difference the text is empty, without even the title line.
    EXPECT_EQ(ComparisonText("GT 001  CLEAN", card, copy), "");
}

TEST(ComparisonTextTest, DifferencesWithTwoCommonLinesAround)
{
    const SheetLines old = Sheet("GT03:BLUESY", "S", "F",
        {"Preamp: JC-120", "  Volume: 70", "  Bass: 55", "  Middle: 50", "  Treble: 62", "  Presence: 35",
            "  Master: 80", "", "Delay: Off"});
    SheetLines changed = old;
    changed[9] = "  Middle: 5";
    changed[14] = "Delay: Tap";
    changed.push_back("  Feedback: 25");
    changed[2] = "Song: OTHER";
    // Common lines print with two blanks in front, the two sides of a change print with "- " and
    // "+ ", and a blank line prints as two blanks. The two context lines after Middle and the two
    // before Delay cover every line between them, so one hunk holds both changes.
    EXPECT_EQ(ComparisonText("GT 003  BLUESY", old, changed),
        "GT 003  BLUESY\n"
        "@@ Preamp\n"
        "    Volume: 70\n"
        "    Bass: 55\n"
        "-   Middle: 50\n"
        "+   Middle: 5\n"
        "    Treble: 62\n"
        "    Presence: 35\n"
        "    Master: 80\n"
        "  \n"
        "- Delay: Off\n"
        "+ Delay: Tap\n"
        "+   Feedback: 25\n");
}

TEST(ComparisonTextTest, FarApartDifferencesSkipTheCommonLinesBetween)
{
    const SheetLines old = Sheet("GT01:A", "S", "F", {"A: 1", "B: 1", "C: 1", "D: 1", "E: 1", "F: 1", "G: 1"});
    SheetLines changed = Sheet("GT01:B", "S", "F", {"A: 1", "B: 1", "C: 1", "D: 1", "E: 1", "F: 1", "G: 2"});
    EXPECT_EQ(ComparisonText("GT 001  B", old, changed),
        "GT 001  B\n"
        "@@ Patch\n"
        "- Patch: GT01:A\n"
        "+ Patch: GT01:B\n"
        "  \n"
        "  Algorithm: COSM GTR AMP\n"
        "@@ G\n"
        "  E: 1\n"
        "  F: 1\n"
        "- G: 1\n"
        "+ G: 2\n");
}

// A hunk is named after the block of its first change, found in the sheet that line comes from, not
// after the block its context begins in.
TEST(ComparisonTextTest, EachHunkNamesTheBlockOfItsFirstChange)
{
    const SheetLines old = Sheet("GT01:A", "S", "F",
        {"Noise Suppressor: On", "  Threshold: 20", "  Release: 30", "Delay: Single", "  Time: 300ms", "  Feedback: 20",
            "  Level: 40", "4-band Equalizer:On", "  Low Gain: 0dB", "  Mid Gain: 0dB", "  High Gain: 0dB",
            "Output:", "  Level: 80"});
    SheetLines changed = old;
    changed[10] = "  Time: 350ms"; // the delay's first parameter: context reaches into the suppressor
    changed[16] = "  High Gain: 2dB";
    EXPECT_EQ(ComparisonText("GT 001  A", old, changed),
        "GT 001  A\n"
        "@@ Delay\n"
        "    Release: 30\n"
        "  Delay: Single\n"
        "-   Time: 300ms\n"
        "+   Time: 350ms\n"
        "    Feedback: 20\n"
        "    Level: 40\n"
        "@@ 4-band Equalizer\n"
        "    Low Gain: 0dB\n"
        "    Mid Gain: 0dB\n"
        "-   High Gain: 0dB\n"
        "+   High Gain: 2dB\n"
        "  Output:\n"
        "    Level: 80\n");
}

TEST(BlockLabelTest, NearestFirstColumnLineOrPatchForTheHeader)
{
    const SheetLines lines = Sheet("GT01:A", "S", "F",
        {"Preamp: JC-120", "  Volume: 70", "", "4-band Equalizer:On", "  Low Gain: 0dB", "Input:", "  Level: 1",
            "  ERROR: Unknown algorith [9]."});
    const struct {
        const char* name;
        std::size_t line;
        std::string_view label;
    } cases[] = {
        {"patch line", 0, "Patch"},
        {"folder line", 3, "Patch"},
        {"algorithm line", 4, "Patch"},
        {"block header", 6, "Preamp"},
        {"indented parameter", 7, "Preamp"},
        {"blank line between blocks", 8, "Preamp"},
        {"header without blank after the colon", 10, "4-band Equalizer"},
        {"block without state", 12, "Input"},
        {"indented error line", 13, "Input"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BlockLabel(lines, c.line), c.label) << c.name;
}

} // namespace
} // namespace sheetlark
