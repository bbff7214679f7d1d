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
        {{1, std::nullopt}, 20, "MC 001  VOX WARM", "MC " + PatchListRow(20, banks[1][19])},
        {{4, 3}, 1, "MTK " + PatchListRow(3, banks[4][2]), "MTK " + PatchListRow(3, banks[4][2])},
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

// The window saves what the printer prints: both texts come from the sheets FileSheets gives.
TEST_F(FileSheetsTest, DocumentTextsAreTheSheetsAndRowsJoined)
{
    const PatchSelection gt {0, std::nullopt};
    std::string sheetsText;
    std::string listText;
    for (const FileSheet& sheet : FileSheets(file, gt)) {
        if (!sheetsText.empty())
            sheetsText += "\f\n";
        for (const std::string& line : sheet.lines)
            sheetsText += line + "\n";
        listText += sheet.listRow + "\n";
    }
    EXPECT_EQ(SheetsDocumentText(file, gt), sheetsText);
    EXPECT_EQ(ListDocumentText(banks, gt), listText);
}

} // namespace
} // namespace sheetlark
