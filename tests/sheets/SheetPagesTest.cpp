// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/SheetPages.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace sheetlark {
namespace {

// Builds a sheet whose lines are the tag followed by the index (a0, a1, a2 for tag a and three
// lines), so each line shows its sheet and its place.
FileSheet SheetOf(std::size_t lineCount, const std::string& tag)
{
    FileSheet sheet;
    for (std::size_t i = 0; i < lineCount; ++i)
        sheet.lines.push_back(tag + std::to_string(i));
    return sheet;
}

// Each case: sheet lengths and the page capacity, then per page the sheet it shows and its first line.
TEST(SheetPagesTest, EverySheetStartsAPageAndALongSheetContinuesInsteadOfBeingClipped)
{
    // Each sheet starts a new page and fills pages of at most linesPerPage lines in order: 41
    // lines at 40 a page give a0 to a39, then a40 alone, and the next sheet starts page three. A
    // zero capacity acts as one line a page, and an empty sheet still gets a page with no lines.
    const struct {
        const char* what;
        std::vector<std::size_t> sheetLines;
        std::size_t linesPerPage;
        std::vector<std::pair<std::size_t, std::string>> pages; // sheet index, first line ("" for none)
    } cases[] = {
        {"short sheets share no page", {3, 2}, 40, {{0, "a0"}, {1, "b0"}}},
        {"a sheet exactly one page long takes one page", {40}, 40, {{0, "a0"}}},
        {"one line over the capacity goes on a second page", {41, 1}, 40, {{0, "a0"}, {0, "a40"}, {1, "b0"}}},
        {"a zero capacity still moves forward", {2}, 0, {{0, "a0"}, {0, "a1"}}},
        {"an empty sheet keeps its page", {0, 1}, 40, {{0, ""}, {1, "b0"}}},
        {"no sheets, no pages", {}, 40, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<FileSheet> sheets;
        std::size_t total = 0;
        for (std::size_t s = 0; s < c.sheetLines.size(); ++s) {
            // Sheet s is tagged with the letter 'a' + s.
            sheets.push_back(SheetOf(c.sheetLines[s], std::string(1, static_cast<char>('a' + s))));
            total += c.sheetLines[s];
        }
        const std::vector<SheetPage> pages
            = LayOutPages(sheets, "/media/u/CARD/ROLAND/BR0/Effects3.br1", c.linesPerPage);
        ASSERT_EQ(pages.size(), c.pages.size());
        std::size_t shown = 0;
        for (std::size_t p = 0; p < pages.size(); ++p) {
            EXPECT_EQ(pages[p].sheetIndex, c.pages[p].first);
            // A page with no lines compares as "".
            EXPECT_EQ(pages[p].lines.empty() ? std::string() : pages[p].lines.front(), c.pages[p].second);
            EXPECT_LE(pages[p].lines.size(), std::max<std::size_t>(c.linesPerPage, 1));
            // Every page carries its own number and the total, and the same folder/file header.
            EXPECT_EQ(pages[p].pageNumber, "page " + std::to_string(p + 1) + " of " + std::to_string(pages.size()));
            EXPECT_EQ(pages[p].header, "BR0/Effects3.br1");
            shown += pages[p].lines.size();
        }
        EXPECT_EQ(shown, total) << "every line on some page, none twice";
    }
}

// Each case: sheet lengths, lines a column holds and columns a page, then each page's columns with
// their lines joined by commas; "=" is the blank line that parts two sheets, which carries a rule.
TEST(SheetPagesTest, CompactPagesHoldWholeSheetsInColumns)
{
    using Page = std::vector<std::string>;
    // Compact pages keep a sheet whole in one column when it fits, with one blank parting line
    // before it if the column already holds a sheet: at 5 lines a column, sheets {2, 3} need 2 + 1
    // + 3 = 6 lines, so b moves to column two. Only a sheet longer than a column is split, and it
    // starts a fresh column; a page holds the given number of columns before the next page begins.
    const struct {
        const char* what;
        std::vector<std::size_t> sheetLines;
        std::size_t linesPerColumn;
        std::size_t columns;
        std::vector<Page> pages;
        int blankInFirstSheet = -1; // a line of the first sheet made blank, as between a sheet's blocks
    } cases[] = {
        {"two sheets and their gap fill a column", {2, 2, 2}, 5, 2, {{"a0,a1,=,b0,b1", "c0,c1"}}},
        {"a sheet that does not fit whole starts the next column", {2, 3}, 5, 2, {{"a0,a1", "b0,b1,b2"}}},
        {"full columns go on to the next page", {3, 3, 3}, 4, 2, {{"a0,a1,a2", "b0,b1,b2"}, {"c0,c1,c2"}}},
        {"one column a page", {1, 1, 3}, 3, 1, {{"a0,=,b0"}, {"c0,c1,c2"}}},
        {"only a sheet longer than a column is split", {1, 5, 1}, 3, 2, {{"a0", "b0,b1,b2"}, {"b3,b4", "c0"}}},
        {"no sheets, no pages", {}, 40, 2, {}},
        {"a sheet's own blank line parts nothing", {3, 1}, 5, 1, {{"a0,,a2,=,b0"}}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<FileSheet> sheets;
        for (std::size_t s = 0; s < c.sheetLines.size(); ++s)
            sheets.push_back(SheetOf(c.sheetLines[s], std::string(1, static_cast<char>('a' + s))));
        if (c.blankInFirstSheet >= 0)
            sheets[0].lines[static_cast<std::size_t>(c.blankInFirstSheet)].clear();
        std::vector<Page> pages;
        const std::vector<SheetPage> laid
            = LayOutCompactPages(sheets, "/c/BR0/Effects3.br1", c.linesPerColumn, c.columns);
        for (const SheetPage& page : laid) {
            // Compact pages carry their text in columns and leave lines empty.
            EXPECT_TRUE(page.lines.empty());
            EXPECT_EQ(page.header, "BR0/Effects3.br1");
            EXPECT_EQ(
                page.pageNumber, "page " + std::to_string(pages.size() + 1) + " of " + std::to_string(laid.size()));
            Page columns;
            // Each column has its own list of parting indices.
            ASSERT_EQ(page.partings.size(), page.columns.size());
            for (std::size_t k = 0; k < page.columns.size(); ++k) {
                const std::vector<std::string>& column = page.columns[k];
                const std::vector<std::size_t>& partings = page.partings[k];
                std::string joined;
                for (std::size_t l = 0; l < column.size(); ++l) {
                    const bool parting = std::find(partings.begin(), partings.end(), l) != partings.end();
                    // A parting index must point at an empty line; it is written "=" so that
                    // partings and a sheet's own blanks can be told apart.
                    EXPECT_TRUE(!parting || column[l].empty());
                    joined += (l ? "," : "") + (parting ? std::string("=") : column[l]);
                }
                columns.push_back(joined);
            }
            pages.push_back(columns);
        }
        EXPECT_EQ(pages, c.pages);
    }
}

TEST(SheetPagesTest, TheHeaderComesFromTheFoldersName)
{
    // The header is the folder and the file name; a file in the root keeps its leading slash, and
    // the byte 0xFF and the line feed each become one U+FFFD.
    const struct {
        std::string effectsFile;
        std::string header;
    } cases[] = {
        {"/media/u/CARD/ROLAND/BR0/Effects3.br1", "BR0/Effects3.br1"},
        {"/Effects3.br1", "/Effects3.br1"},
        // A folder name that is not UTF-8, or holds a line break, is shown as the Folder line shows it.
        {"/m/Band\xff\nX/EFFECTS3.BR1", "Band\xEF\xBF\xBD\xEF\xBF\xBDX/EFFECTS3.BR1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FolderAndFileName(c.effectsFile), c.header);
}

TEST(SheetPagesTest, ProposedNameNamesTheFolderAndTheChosenSheets)
{
    // The name joins the folder, the bank's short name and a two-digit number with "-". Without a
    // number only the bank is added, and with no bank chosen only the folder is used. A file in
    // the root has no folder part, and with neither folder nor selection the name is "sheets".
    const struct {
        const char* effectsFile;
        PatchSelection selection;
        const char* name;
    } cases[] = {
        {"/media/u/CARD/ROLAND/BR0/Effects3.br1", {0, 3}, "BR0-GT03.pdf"},
        {"/media/u/CARD/ROLAND/BR0/Effects3.br1", {0, 80}, "BR0-GT80.pdf"},
        {"/media/u/CARD/ROLAND/BR0/Effects3.br1", {0, std::nullopt}, "BR0-GT.pdf"},
        {"/media/u/CARD/ROLAND/BR0/Effects3.br1", {4, 10}, "BR0-MT10.pdf"},
        {"/media/u/CARD/ROLAND/BR0/Effects3.br1", {}, "BR0.pdf"},
        {"/Effects3.br1", {1, 2}, "MC02.pdf"},
        {"/Effects3.br1", {}, "sheets.pdf"},
        {"/m/Band\xff/Effects3.br1", {2, std::nullopt}, "Band\xEF\xBF\xBD-LN.pdf"},
        {"/m/Band\xff\nX/EFFECTS3.BR1", {}, "Band\xEF\xBF\xBD\xEF\xBF\xBDX.pdf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChosenSheetsFileName(c.effectsFile, c.selection, ".pdf"), c.name);
}

// Which card and when: the song's name without the blanks that fill it out, and nothing in it that
// would split the name into folders or trouble a shell.
TEST(SheetPagesTest, ProposedNameTellsTheCardBySongAndDay)
{
    const std::string card = "/media/u/CARD/ROLAND/BR0/Effects3.br1";
    const SheetsDay day {2026, 12, 17};
    // Song and day go between the folder and the selection. Trailing blanks of the song are
    // dropped, and '/', blank, '*' and ':' become '_'. An all-blank song leaves no part, and the
    // day is written year-month-day with the year padded to four digits and the other two to two
    // digits.
    const struct {
        std::string effectsFile;
        const char* song;
        std::optional<SheetsDay> day;
        PatchSelection selection;
        const char* name;
    } cases[] = {
        {card, "LARKSONG", day, {0, std::nullopt}, "BR0-LARKSONG-2026-12-17-GT.pdf"},
        {card, "LARK    ", day, {0, 3}, "BR0-LARK-2026-12-17-GT03.pdf"},
        {card, "A/B C*D:", day, {}, "BR0-A_B_C_D_-2026-12-17.pdf"},
        {card, "Caf\xC3\xA9", std::nullopt, {}, "BR0-Caf\xC3\xA9.pdf"},
        {card, "        ", SheetsDay {987, 1, 2}, {}, "BR0-0987-01-02.pdf"},
        {"/Effects3.br1", "", std::nullopt, {}, "sheets.pdf"},
        {"/Effects3.br1", "SONG", day, {1, 2}, "SONG-2026-12-17-MC02.pdf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CardSheetsFileName(c.effectsFile, c.song, c.day, c.selection, ".pdf"), c.name) << c.song;
}

// The font is sized from characters: a line of multi-byte characters must not count as longer.
TEST(SheetPagesTest, ExtentCountsCharactersAndTheLongestSheet)
{
    // The longest line is counted in characters, not bytes, and mostLines takes the largest line
    // count of any sheet.
    FileSheet accented;
    accented.lines = {"\xC3\xA9\xC3\xA9\xC3\xA9", "abcd"}; // 3 characters in 6 bytes, then 4
    FileSheet longer = SheetOf(5, "x");
    const SheetsExtent extent = MeasureSheets({accented, longer});
    EXPECT_EQ(extent.longestLine, 4u);
    EXPECT_EQ(extent.mostLines, 5u);
}

} // namespace
} // namespace sheetlark
