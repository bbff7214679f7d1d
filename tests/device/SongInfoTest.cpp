// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/SongInfo.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "device/FilePath.h"
#include "tests/support/Fixtures.h"

namespace sheetlark {
namespace {

using testing::TempDir;

// Copies the first count bytes of info into a string. The default count covers the blanked name
// prefix, which the missing-file test expects to be 12 blanks.
std::string NameOf(const SongInfo& info, std::size_t count = song_layout::kBlankedBytes)
{
    return std::string(info.begin(), info.begin() + static_cast<std::ptrdiff_t>(count));
}

TEST(FolderOfTest, FolderPartOfThePath)
{
    EXPECT_EQ(FolderOf("/media/u/CARD/ROLAND/BR0/Effects3.br1"), "/media/u/CARD/ROLAND/BR0");
    EXPECT_EQ(FolderOf("/Effects3.br1"), "/");
    EXPECT_EQ(FolderOf("Effects3.br1"), "");
}

// Each test gets a fresh temporary folder. head and info start value-initialised (all zero), so a
// test can see which bytes Read wrote. Read looks for the song file in the same folder as the
// Effects3.br1 path it is given.
class ReadSongInfoTest : public ::testing::Test {
protected:
    std::string EffectsPath() const { return (dir.Path() / "Effects3.br1").string(); }
    bool Read() { return ReadSongInfo(EffectsPath(), head, info); }

    TempDir dir;
    SongInfoHead head {};
    SongInfo info {};
};

TEST_F(ReadSongInfoTest, ReadsTheNameBesideTheEffectsFile)
{
    testing::WriteFile(dir.Path() / "SONGINF2.BR0", testing::SongFileBytes("MYSONG"));
    ASSERT_TRUE(Read());
    // Seven bytes are compared so that the zero byte after the six-letter name is checked too.
    EXPECT_EQ(NameOf(info, 7), std::string("MYSONG\0", 7));
    EXPECT_EQ(head[0], 0xC0);
}

TEST_F(ReadSongInfoTest, MissingFileLeavesTwelveBlanksAndTheRest)
{
    // Filling with 'Q' marks the bytes Read leaves alone: only the 12-byte name prefix is blanked,
    // so byte 12 must still be 'Q'.
    info.fill('Q');
    EXPECT_FALSE(Read());
    EXPECT_EQ(NameOf(info), std::string(12, ' '));
    EXPECT_EQ(info[12], 'Q');
    EXPECT_EQ(head[0], 0);
}

TEST_F(ReadSongInfoTest, ShortFileReplacesOnlyTheBytesItHolds)
{
    info.fill('Q');
    testing::Bytes bytes = testing::SongFileBytes("ABCDEFGH");
    // Cutting the file to the head plus 5 bytes leaves only "ABCDE" of the name. The other 7 of
    // the 12 blanked bytes stay blanks and byte 12 stays 'Q', giving "ABCDE" + 7 blanks + "Q".
    bytes.resize(song_layout::kHeadSize + 5);
    testing::WriteFile(dir.Path() / "SONGINF2.BR0", bytes);
    ASSERT_TRUE(Read());
    EXPECT_EQ(NameOf(info, 13), "ABCDE       Q");
}

TEST_F(ReadSongInfoTest, NameMatchesWhateverItsLetterCase)
{
    testing::WriteFile(dir.Path() / "songinf2.br0", testing::SongFileBytes("LOWER"));
    ASSERT_TRUE(Read());
    EXPECT_EQ(NameOf(info, 5), "LOWER");
}

TEST_F(ReadSongInfoTest, ExactNameWinsOverOtherLetterCases)
{
    // Both spellings exist at once, so the lookup must try the exact name before any
    // case-insensitive match.
    testing::WriteFile(dir.Path() / "SongInf2.Br0", testing::SongFileBytes("MIXED"));
    testing::WriteFile(dir.Path() / "SONGINF2.BR0", testing::SongFileBytes("EXACT"));
    ASSERT_TRUE(Read());
    EXPECT_EQ(NameOf(info, 5), "EXACT");
}

TEST_F(ReadSongInfoTest, FifoOrFolderNamedLikeTheSongFileFailsAtOnce)
{
    // A FIFO would block an open for reading until a writer appears, so Read must refuse it rather
    // than hang. A folder of the same name must fail too, and both leave the name blanked.
    ASSERT_EQ(::mkfifo((dir.Path() / "SONGINF2.BR0").c_str(), 0600), 0);
    EXPECT_FALSE(Read());
    std::filesystem::remove(dir.Path() / "SONGINF2.BR0");
    std::filesystem::create_directory(dir.Path() / "SONGINF2.BR0");
    EXPECT_FALSE(Read());
    EXPECT_EQ(NameOf(info), std::string(12, ' '));
}

} // namespace
} // namespace sheetlark
