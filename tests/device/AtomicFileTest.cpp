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
