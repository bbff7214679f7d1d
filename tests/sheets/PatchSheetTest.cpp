// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/PatchSheet.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "sheets/CosmGtrAmpSheet.h"
#include "sheets/MasterToolKitSheet.h"
#include "sheets/VocalMultiSheet.h"
#include "tests/support/Fixtures.h"

namespace sheetlark {
namespace {

using testing::MakeRecord;
using testing::SetWord;

// Index of the record word that selects the sheet writer; the cases below store 0, 1 and 2 there
// for the three known algorithms and other values for the error path.
constexpr int kAlgorithm = effects_layout::kAlgorithmWord;
// A card path whose folder, the directory that holds the file, is BR0, which is what the Folder
// line shows.
constexpr std::string_view kCardFile = "/media/u/MICRO_BR/ROLAND/BR0/Effects3.br1";
// The UTF-8 bytes of U+FFFD, the character the cases below expect wherever a byte or character
// cannot be shown.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Builds a 12-byte song record with the name copied to the front and the rest left zero, so
// "LARKSONG" fills eight bytes and four zeros follow.
std::array<std::uint8_t, 12> SongName(std::string_view name)
{
    std::array<std::uint8_t, 12> song {};
    std::copy(name.begin(), name.end(), song.begin());
    return song;
}

// Every test in this fixture starts from bank 0, patch number 5, the LARKSONG record and the card
// path, which the head writes as GT05, LARKSONG and BR0.
class PatchSheetFrame : public ::testing::Test {
protected:
    std::array<std::uint8_t, 12> song = SongName("LARKSONG");
    SheetContext context {0, 5, song, kCardFile};
};

TEST_F(PatchSheetFrame, HeaderLinesInOrder)
{
    // Algorithm word 0 names COSM GTR AMP, and the head is six lines in this order: patch, blank,
    // song, folder, algorithm, blank.
    const auto record = MakeRecord("CLEAN", {{kAlgorithm, 0}});
    const SheetLines expected = {
        "Patch: GT05:CLEAN",
        "",
        "Song: LARKSONG",
        "Folder: BR0",
        "Algorithm: COSM GTR AMP",
        "",
    };
    EXPECT_EQ(PatchHeaderLines(context, record), expected);
}

TEST_F(PatchSheetFrame, PatchLineUsesTheShortBankName)
{
    // Bank 4 is written MT and bank 1 MC, and the number is padded to two digits, so 3 gives 03.
    context.bank = 4;
    context.number = 3;
    EXPECT_EQ(PatchHeaderLines(context, MakeRecord("MASTER", {}))[0], "Patch: MT03:MASTER");
    context.bank = 1;
    context.number = 1;
    EXPECT_EQ(PatchHeaderLines(context, MakeRecord("VOX", {}))[0], "Patch: MC01:VOX");
}

TEST_F(PatchSheetFrame, BankIndexOutsideTheTableIsNeverLookedUp)
{
    // Bank 5 has no short name: the line shows the index in brackets with a question mark, and the
    // number still follows as 05.
    context.bank = 5;
    EXPECT_EQ(PatchHeaderLines(context, MakeRecord("X", {}))[0], "Patch: [5]?05:X");
}

TEST_F(PatchSheetFrame, UnknownAlgorithmGivesHeaderAndOneErrorLine)
{
    struct Case {
        const char* catches;
        std::int32_t stored;
        const char* algorithmLine;
        const char* errorLine;
    };
    // Any value other than 0, 1 and 2 keeps the six head lines and adds one error line at index 6;
    // a stored 0xFFFF reads as -1, so the word is taken as a signed 16-bit value.
    const Case cases[] = {
        {"first value without a writer", 3, "Algorithm: [3]?", "  ERROR: Unknown algorith [3]."},
        {"any larger value", 7, "Algorithm: [7]?", "  ERROR: Unknown algorith [7]."},
        {"a stored 0xFFFF is -1", 0xFFFF, "Algorithm: [-1]?", "  ERROR: Unknown algorith [-1]."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.catches);
        const SheetLines lines = PatchSheetLines(context, MakeRecord("ODD", {{kAlgorithm, c.stored}}));
        // ASSERT stops the case here, so lines[6] is never read from a shorter result.
        ASSERT_EQ(lines.size(), 7u);
        EXPECT_EQ(lines[4], c.algorithmLine);
        EXPECT_EQ(lines[6], c.errorLine);
    }
}

TEST_F(PatchSheetFrame, DispatchesOnTheAlgorithmWord)
{
    const auto cosm = MakeRecord("GTR", {{kAlgorithm, 0}, {16, 1}});
    const auto vocal = MakeRecord("VOX", {{kAlgorithm, 1}, {13, 1}});
    const auto master = MakeRecord("MIX", {{kAlgorithm, 2}, {14, 1}});
    struct Case {
        const char* catches;
        // A reference to the locals above, which live until the end of the test, so the cases copy
        // no records.
        const PatchRecord& record;
        const char* algorithmLine;
        SheetLines body;
    };
    const Case cases[] = {
        {"COSM GTR AMP", cosm, "Algorithm: COSM GTR AMP", CosmGtrAmpLines(cosm)},
        {"VOCAL MULTI", vocal, "Algorithm: VOCAL MULTI", VocalMultiLines(vocal)},
        {"MSTR TOOL KIT", master, "Algorithm: MSTR TOOL KIT", MasterToolKitLines(master)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.catches);
        const SheetLines lines = PatchSheetLines(context, c.record);
        // The body starts after the six head lines and must equal exactly what the algorithm's own
        // writer returns for the same record.
        ASSERT_EQ(lines.size(), 6 + c.body.size());
        EXPECT_EQ(lines[4], c.algorithmLine);
        EXPECT_EQ(SheetLines(lines.begin() + 6, lines.end()), c.body);
    }
}

TEST_F(PatchSheetFrame, SongLine)
{
    // Widens the 12-byte array to a vector, the form assigned to songInfo below.
    const auto record = [](std::string_view name) {
        const auto bytes = SongName(name);
        return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
    };
    struct Case {
        const char* catches;
        std::vector<std::uint8_t> song;
        std::string expected;
    };
    // Only the first eight bytes of the song record form the name: a zero byte ends it early,
    // trailing blanks stay (twelve blanks give the separator plus eight), bytes above 0x7F are
    // read as Latin-1 and written as UTF-8 (0xC9 becomes C3 89), and an empty record gives an
    // empty name.
    const Case cases[] = {
        {"a missing song file leaves eight blanks", record("            "), "Song:         "},
        {"a zero byte ends the name", record(std::string_view("MY\0SONG!", 8)), "Song: MY"},
        {"a first byte of zero gives no name", record(std::string_view("\0SONG", 5)), "Song: "},
        {"only eight bytes are the name", record("ABCDEFGHIJ"), "Song: ABCDEFGH"},
        {"an 8-bit name becomes UTF-8", record("CAF\xC9"), "Song: CAF\xC3\x89"},
        {"no song record reads nothing", {}, "Song: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.catches);
        // Each case overwrites the fixture's song record, so no case depends on the one before.
        context.songInfo = c.song;
        EXPECT_EQ(PatchHeaderLines(context, MakeRecord("X", {}))[2], c.expected);
    }
}

TEST(FolderName, NameOfTheFolderThatHoldsTheFile)
{
    struct Case {
        const char* catches;
        std::string_view path;
        const char* expected;
    };
    // The folder is the last path component before the file name; a file in the root, or a bare
    // name with no slash, gives an empty folder.
    const Case cases[] = {
        {"the card's folder", kCardFile, "BR0"},
        {"a file directly in the root", "/Effects3.br1", ""},
        {"a folder directly below the root", "/BR0/Effects3.br1", "BR0"},
        {"a name without any folder", "Effects3.br1", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.catches);
        EXPECT_EQ(FolderName(c.path), c.expected);
    }
}

TEST_F(PatchSheetFrame, FolderLineIsValidUtf8OnOneLine)
{
    const std::string r(kReplacement);
    struct Case {
        const char* catches;
        std::string path;
        std::string expected;
    };
    // A name byte that is not valid UTF-8 becomes one U+FFFD, and so does a line feed, so the
    // whole path stays on a single Folder line and "A\nSong: B" cannot add a Song line of its own.
    const Case cases[] = {
        {"a file in the root", "/Effects3.br1", "Folder: "},
        {"a UTF-8 name is kept", "/home/u/Canci\xC3\xB3n/Effects3.br1", "Folder: Canci\xC3\xB3n"},
        {"a Latin-1 name shows U+FFFD", "/home/u/Canci\xF3n/Effects3.br1", "Folder: Canci" + r + "n"},
        {"a line feed cannot forge a line", "/home/u/A\nSong: B/Effects3.br1", "Folder: A" + r + "Song: B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.catches);
        context.effectsFileName = c.path;
        EXPECT_EQ(PatchHeaderLines(context, MakeRecord("X", {}))[3], c.expected);
    }
}

TEST_F(PatchSheetFrame, PatchNameOnLineOne)
{
    const std::string r(kReplacement);
    struct Case {
        const char* catches;
        std::array<std::uint16_t, 8> nameWords;
        std::string expected;
    };
    // The name is read from words 0 to 7 and stops at the first word that ends it: a zero word
    // does, the word 0x0100 does as well, a line feed shows as U+FFFD, and eight non-zero words
    // give an eight-character name.
    const Case cases[] = {
        {"a zero word ends the name", {'A', 'B', 0, 'C', 'D', 0, 0, 0}, "Patch: GT05:AB"},
        {"a zero character ends the line there", {'A', 'B', 0x0100, 'C', 'D', 0, 0, 0}, "Patch: GT05:AB"},
        {"a line feed shows U+FFFD", {'A', 0x0A, 'B', 0, 0, 0, 0, 0}, "Patch: GT05:A" + r + "B"},
        {"eight characters, no zero word", {'1', '2', '3', '4', '5', '6', '7', '8'}, "Patch: GT05:12345678"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.catches);
        // An empty name leaves all words free, so the loop alone sets the eight name words.
        PatchRecord record = MakeRecord("", {});
        for (int i = 0; i < 8; ++i)
            SetWord(record, i, c.nameWords[static_cast<std::size_t>(i)]);
        SetWord(record, 8, 'Z'); // the word after the name is never part of it
        EXPECT_EQ(PatchHeaderLines(context, record)[0], c.expected);
    }
}

TEST(PatchListRow, NumberTwoBlanksName)
{
    // The number is padded to three digits and followed by two blanks; Latin-1 bytes in the name
    // come out as UTF-8, so 0xE9 becomes C3 A9.
    EXPECT_EQ(PatchListRow(7, MakeRecord("CLEAN", {})), "007  CLEAN");
    EXPECT_EQ(PatchListRow(80, MakeRecord("R&B", {})), "080  R&B");
    EXPECT_EQ(PatchListRow(1, MakeRecord("", {})), "001  ");
    EXPECT_EQ(PatchListRow(12, MakeRecord("D\xE9J\xC0", {})), "012  D\xC3\xA9J\xC3\x80");
}

// The title names a patch in a sentence ("Copied GT 003 BLUESY"): one blank apart, no padding.
TEST(PatchTitle, CaptionNumberAndNameWithoutPadding)
{
    // Captions here are GT, MTK, MC and LN for banks 0, 4, 1 and 2, unlike the short names on the
    // Patch line; trailing blanks of the name are dropped, inner ones stay, and an empty name
    // leaves no trailing blank.
    EXPECT_EQ(PatchTitle(0, 3, MakeRecord("BLUESY  ", {})), "GT 003 BLUESY");
    EXPECT_EQ(PatchTitle(4, 10, MakeRecord("A B", {})), "MTK 010 A B");
    EXPECT_EQ(PatchTitle(1, 1, MakeRecord("", {})), "MC 001");
    EXPECT_EQ(PatchTitle(2, 12, MakeRecord("D\xE9J\xC0", {})), "LN 012 D\xC3\xA9J\xC3\x80");
}

} // namespace
} // namespace sheetlark
