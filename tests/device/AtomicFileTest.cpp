// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/support/Fixtures.h"

namespace sheetlark {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::size_t EntriesIn(const fs::path& folder)
{
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// A new file and a replaced one hold exactly the bytes, get the user's usual mode rather than a
// temporary file's 0600, and no temporary file stays beside them.
TEST(AtomicFileTest, WrittenFileHoldsTheBytesWithTheUsualMode)
{
    const testing::TempDir temp;
    const std::string bytes("sheet\n\f\nsheet \xC3\xA9\n", 17);
    const struct {
        const char* what;
        bool existing;
    } cases[] = {{"new file", false}, {"replaced file", true}};
    const mode_t oldMask = ::umask(022);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path target = temp.Path() / "sheets.txt";
        fs::remove(target);
        if (c.existing)
            testing::WriteFile(target, testing::Bytes(5000, 'x'));
        const AtomicWriteResult result = WriteFileAtomically(target.string(), bytes);
        EXPECT_TRUE(result.written) << result.reason;
        EXPECT_EQ(ReadAll(target), bytes);
        struct stat info { };
        ASSERT_EQ(::stat(target.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0644u);
        EXPECT_EQ(EntriesIn(temp.Path()), 1u);
    }
    ::umask(oldMask);
}

// A replaced file keeps its mode, is a new file (a hard link to the old one keeps the old bytes), and
// a name as long as a name may be is written although the temporary's name adds to it.
TEST(AtomicFileTest, AReplacedFileKeepsItsModeAndALongNameFits)
{
    const testing::TempDir temp;
    const mode_t oldMask = ::umask(022);
    for (const mode_t mode : {mode_t {0600}, mode_t {0640}, mode_t {0664}}) {
        const fs::path target = temp.Path() / "private.txt";
        testing::WriteFile(target, testing::Bytes(10, 'x'));
        fs::remove(temp.Path() / "link.txt");
        fs::create_hard_link(target, temp.Path() / "link.txt");
        ASSERT_EQ(::chmod(target.c_str(), mode), 0);
        const AtomicWriteResult result = WriteFileAtomically(target.string(), "new");
        EXPECT_TRUE(result.written) << result.reason;
        struct stat info { };
        ASSERT_EQ(::stat(target.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, mode);
        EXPECT_EQ(ReadAll(target), "new");
        EXPECT_EQ(ReadAll(temp.Path() / "link.txt"), "xxxxxxxxxx");
    }
    ::umask(oldMask);

    for (const std::size_t length : {std::size_t {243}, std::size_t {250}, std::size_t {255}}) {
        const fs::path longName = temp.Path() / (std::string(length - 4, 'n') + ".txt");
        for (int time = 0; time < 2; ++time) { // new, then replaced
            const AtomicWriteResult result = WriteFileAtomically(longName.string(), "sheet");
            EXPECT_TRUE(result.written) << length << ": " << result.reason;
            EXPECT_EQ(ReadAll(longName), "sheet");
        }
    }
    EXPECT_EQ(EntriesIn(temp.Path()), 5u);
}

// A folder that vanished before the write: the reason comes back and nothing is created.
TEST(AtomicFileTest, MissingFolderGivesTheReason)
{
    const testing::TempDir temp;
    const AtomicWriteResult result = WriteFileAtomically((temp.Path() / "gone" / "sheets.txt").string(), "x");
    EXPECT_FALSE(result.written);
    EXPECT_EQ(result.reason, "No such file or directory");
    EXPECT_EQ(EntriesIn(temp.Path()), 0u);
}

} // namespace
} // namespace sheetlark
