// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/FileSheets.h"

#include <gtest/gtest.h>

#include "tests/support/Fixtures.h"

namespace sheetlark {
namespace {

class FileSheetsTest : public ::testing::Test {
protected:
    PatchBanks banks = testing::SampleCardBanks();
    SongInfo song {};
    EffectsFileView file {banks, song, "/media/u/CARD/ROLAND/BR0/Effects3.br1"};
};

TEST_F(FileSheetsTest, SelectionNarrowsToABankOrOnePatch)
{
    const struct {
        PatchSelection selection;
        std::size_t count;
        std::string firstRow;
        std::string lastRow;
    } cases[] = {
        {{}, 130, "GT 001  CLEAN", "MTK 010  MASTER 1"},
        {{1, std::nullopt}, 20, "MC 001  VOX WARM", "MC 020  NARRATE"},
        {{4, 3}, 1, "MTK 003  SPOKEN", "MTK 003  SPOKEN"},
    };
    for (const auto& c : cases) {
        const std::vector<FileSheet> sheets = FileSheets(file, c.selection);
        ASSERT_EQ(sheets.size(), c.count);
        EXPECT_EQ(sheets.front().listRow, c.firstRow);
        EXPECT_EQ(sheets.back().listRow, c.lastRow);
    }
}

// A snapshot's sheets name the card folder it came from, in every sheet and in the document text, and
// that name is made safe as a folder name is.
TEST_F(FileSheetsTest, AFolderNameGivenReplacesTheFilesFolderInTheFolderLine)
{
    const EffectsFileView snapshot {banks, song, "/store/MICRO_BR/2026-12-17_08-49-05/Effects3.br1", 0,
        std::string_view("BR0 (snapshot 2026-12-17 08:49)")};
    for (const FileSheet& sheet : FileSheets(snapshot))
        ASSERT_EQ(sheet.lines[3], "Folder: BR0 (snapshot 2026-12-17 08:49)") << sheet.listRow;
    EXPECT_NE(
        SheetsDocumentText(snapshot, {0, 1}).find("\nFolder: BR0 (snapshot 2026-12-17 08:49)\n"), std::string::npos);

    const EffectsFileView forged {banks, song, "/x/BR0/Effects3.br1", 0, std::string_view("A\nSong: B")};
    EXPECT_EQ(FileSheets(forged, {0, 1}).front().lines[3], "Folder: A\xEF\xBF\xBDSong: B");
}

// The printer's text, which the window saves, and the sheets the window shows: each sheet's lines, a
// form feed line between two sheets; the list rows one a line. Two patches of an algorithm without a sheet keep the
// golden small.
TEST(FileSheetsDocument, SheetsApartByAFormFeedLineAndRowsOneALine)
{
    PatchBanks banks = testing::EmptyBanks();
    banks[4][0] = testing::MakeRecord("ONE", {{effects_layout::kAlgorithmWord, 3}});
    banks[4][1] = testing::MakeRecord("TWO", {{effects_layout::kAlgorithmWord, 7}});
    const SongInfo song {'S', 'O', 'N', 'G'};
    const EffectsFileView file {banks, song, "/media/u/CARD/ROLAND/BR0/Effects3.br1"};
    const std::string twoSheets = "Patch: MT01:ONE\n"
                                  "\n"
                                  "Song: SONG\n"
                                  "Folder: BR0\n"
                                  "Algorithm: [3]?\n"
                                  "\n"
                                  "  ERROR: Unknown algorith [3].\n"
                                  "\f\n"
                                  "Patch: MT02:TWO\n"
                                  "\n"
                                  "Song: SONG\n"
                                  "Folder: BR0\n"
                                  "Algorithm: [7]?\n"
                                  "\n"
                                  "  ERROR: Unknown algorith [7].\n";

    EXPECT_EQ(SheetsDocumentText(file, {4, 2}), twoSheets.substr(twoSheets.find("Patch: MT02")));
    const std::string bank = SheetsDocumentText(file, {4, std::nullopt});
    EXPECT_EQ(bank.substr(0, twoSheets.size() + 2), twoSheets + "\f\n");
    EXPECT_TRUE(bank.ends_with("\f\nPatch: MT10:\n\nSong: SONG\nFolder: BR0\nAlgorithm: COSM GTR AMP\n\n"
                               "Preamp: Off\n\nSpeaker Sim: Off\n\nNoise Suppressor: Off\n\nFX: Off\n\nDelay: Off\n"))
        << "the last sheet, without a form feed after it";
    std::string shown; // the sheets as the window shows them, joined in the same way
    for (const FileSheet& sheet : FileSheets(file, {4, std::nullopt})) {
        if (sheet.number > 2)
            break;
        if (!shown.empty())
            shown += "\f\n";
        for (const std::string& line : sheet.lines)
            shown += line + "\n";
    }
    EXPECT_EQ(shown, twoSheets);
    EXPECT_EQ(ListDocumentText(banks, {4, std::nullopt}),
        "MTK 001  ONE\nMTK 002  TWO\nMTK 003  \nMTK 004  \nMTK 005  \n"
        "MTK 006  \nMTK 007  \nMTK 008  \nMTK 009  \nMTK 010  \n");
}

} // namespace
} // namespace sheetlark
