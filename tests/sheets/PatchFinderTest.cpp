// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/PatchFinder.h"

#include <gtest/gtest.h>

#include "tests/support/Fixtures.h"

namespace sheetlark {

// gtest finds this PrintTo in the type's namespace, so a failed comparison prints each LineMatch
// as its line, offset and length.
void PrintTo(const LineMatch& match, std::ostream* out)
{
    *out << "line " << match.line << " at " << match.offset << " length " << match.length;
}

namespace {

// Offsets and lengths count UTF-8 bytes: in the last line "Name: " and "MÜLLER" take 6 and 7 bytes
// and "×2 " 4 more, so "ÀÞ" starts at 17 and is 4 bytes long.
const SheetLines kSheet = {
    "Patch: GT14:TAP ECHO",
    "",
    "Song: CAFÉ ECHO",
    "Folder: tape-echo",
    "Algorithm: COSM GTR AMP",
    "",
    "FX: Phaser",
    "  Rate: 60",
    "Delay: Tape Echo",
    "  Feedback: 25",
    "Name: MÜLLER×2 ÀÞ",
};

struct FindCase {
    const char* name;
    std::string_view text;
    std::vector<LineMatch> matches;
};

// Each expected match is {line, offset, length}; the Song and Folder lines are not searched, as
// the cases holding text only they contain find nothing.
const FindCase kFindCases[] = {
    {"AsciiInAnyCase", "tApE eChO", {{8, 7, 9}}},
    {"FirstMatchOfEachLineInLineOrder", "ECHO", {{0, 16, 4}, {8, 12, 4}}},
    {"LatinCapitalsMatchTheirSmallLetters", "müller", {{10, 6, 7}}},
    {"LatinSmallLettersInTheTextFoldToo", "MÜLLER", {{10, 6, 7}}},
    {"EveryLatinCapitalFromAGraveToThorn", "àþ", {{10, 17, 4}}},
    {"MultiplicationSignIsNoLetter", "÷", {}},
    {"NoMatch", "flanger", {}},
    {"TextOnlyTheSongLineHolds", "café", {}},
    {"TextOnlyTheFolderLineHolds", "tape-echo", {}},
    {"EmptyTextFindsNothing", "", {}},
    {"TextLongerThanAnyLine", "Delay: Tape Echo and more", {}},
};

class PatchFinderTest : public ::testing::TestWithParam<FindCase> { };

TEST_P(PatchFinderTest, MatchesAndWhereTheyAre)
{
    const FindCase& c = GetParam();
    const std::vector<LineMatch> matches = TextFinder(c.text).FindInSheet(kSheet);
    EXPECT_EQ(matches, c.matches);
    // Each match spans as many bytes as the text here, since each case-folded pair in these cases
    // has the same UTF-8 length.
    for (const LineMatch& match : matches)
        EXPECT_EQ(match.length, c.text.size()) << kSheet[match.line].substr(match.offset, match.length);
}

INSTANTIATE_TEST_SUITE_P(Cases, PatchFinderTest, ::testing::ValuesIn(kFindCases),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The folder TAPE holds the text but gives no match; only the two patch lines do, numbered from 1,
// so banks[0][1] is GT 002 and its match starts after the 12 bytes of "Patch: GT02:".
TEST(FindPatchesTest, NamesEachMatchingPatchWithItsLines)
{
    PatchBanks banks = testing::EmptyBanks();
    banks[0][1] = testing::MakeRecord("TAPE", {});
    banks[3][2] = testing::MakeRecord("tape", {});
    SongInfo song {};
    const std::vector<FileSheet> sheets = FileSheets({banks, song, "/m/c/ROLAND/TAPE/Effects3.br1"});

    const std::vector<PatchMatch> found = FindPatches(sheets, "Tape");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].bank, 0);
    EXPECT_EQ(found[0].number, 2);
    EXPECT_EQ(sheets[found[0].sheet].listRow, "GT 002  TAPE");
    EXPECT_EQ(found[0].lines, (std::vector<LineMatch> {{0, 12, 4}}));
    EXPECT_EQ(found[1].bank, 3);
    EXPECT_EQ(found[1].number, 3);
    EXPECT_EQ(sheets[found[1].sheet].lines[found[1].lines[0].line], "Patch: EX03:tape");
}

// Lines are summed over all patches, and a count of 1 takes the singular word.
TEST(FindPatchesTest, CountsPatchesAndLinesInWords)
{
    const PatchMatch oneLine {0, 1, 0, {{0, 0, 1}}};
    const PatchMatch twoLines {0, 2, 1, {{0, 0, 1}, {6, 2, 1}}};
    EXPECT_EQ(FoundCountText({}), "0 patches, 0 lines");
    EXPECT_EQ(FoundCountText({oneLine}), "1 patch, 1 line");
    EXPECT_EQ(FoundCountText({oneLine, twoLines}), "2 patches, 3 lines");
}

} // namespace
} // namespace sheetlark
