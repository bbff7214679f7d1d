// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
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

// Saving over a symbolic link writes the file it names and keeps the link: the link still leads to the
// new bytes, and the temporary file was made beside the file, not beside the link.
TEST(AtomicFileTest, ASymbolicLinkIsKeptAndTheFileItNamesIsWritten)
{
    const testing::TempDir temp;
    const fs::path here = temp.Path() / "here";
    const fs::path there = temp.Path() / "there";
    const struct {
        const char* what;
        fs::path link;
        fs::path linkText; // what the link holds
        fs::path file; // the file the save must write
        bool existing;
    } cases[] = {
        {"link to a file in the same folder", here / "a.txt", "a-file.txt", here / "a-file.txt", true},
        {"relative link to another folder", here / "b.txt", "../there/b-file.txt", there / "b-file.txt", true},
        {"absolute link", here / "c.txt", there / "c-file.txt", there / "c-file.txt", true},
        {"link to a link", here / "d.txt", "c.txt", there / "c-file.txt", true},
        {"dangling link: the file is made", here / "e.txt", "../there/e-new.txt", there / "e-new.txt", false},
    };
    fs::create_directories(here);
    fs::create_directories(there);
    for (const auto& c : cases) {
        if (c.existing && !fs::exists(c.file))
            testing::WriteFile(c.file, testing::Bytes(3, 'o'));
        fs::create_symlink(c.linkText, c.link);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const AtomicWriteResult result = WriteFileAtomically(c.link.string(), c.what);
        EXPECT_TRUE(result.written) << result.reason;
        ASSERT_TRUE(fs::is_symlink(c.link));
        EXPECT_EQ(fs::read_symlink(c.link), c.linkText);
        EXPECT_EQ(ReadAll(c.file), c.what);
    }
    EXPECT_EQ(EntriesIn(here), 6u) << "the links and a-file.txt, no temporary";
    EXPECT_EQ(EntriesIn(there), 3u) << "the files, no temporary";

    const fs::path loop = here / "loop.txt";
    fs::create_symlink("loop.txt", loop);
    const AtomicWriteResult looped = WriteFileAtomically(loop.string(), "x");
    EXPECT_FALSE(looped.written);
    EXPECT_EQ(looped.reason, "Too many levels of symbolic links");
    EXPECT_TRUE(fs::is_symlink(loop));
}

// A tmpfs of 16 KiB, unmounted at the end.
class SmallTmpfs {
public:
    explicit SmallTmpfs(const fs::path& where) : path_(where)
    {
        fs::create_directories(path_);
        mounted_ = ::mount("tmpfs", path_.c_str(), "tmpfs", 0, "size=16k,mode=0755") == 0;
    }
    ~SmallTmpfs()
    {
        if (mounted_)
            ::umount2(path_.c_str(), MNT_DETACH);
    }
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;
    bool Mounted() const { return mounted_; }
    bool RemountReadOnly() const
    {
        return ::mount(nullptr, path_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    fs::path path_;
    bool mounted_ = false;
};

// A disk that cannot take the new bytes, and one that takes nothing: the old file keeps its bytes
// and nothing else is left in the folder. The full disk is found by the write, not by the open.
TEST(AtomicFileTest, AReplaceThatFailsLeavesTheOldFileAsItWas)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a small tmpfs needs root";
    const testing::TempDir temp;
    const struct {
        const char* what;
        bool readOnly;
        std::size_t newSize;
        const char* reason;
    } cases[] = {
        {"full disk while replacing an existing file", false, std::size_t {64} << 10, "No space left on device"},
        {"read-only file system", true, 10, "Read-only file system"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = temp.Path() / ("disk" + std::to_string(n++));
        const SmallTmpfs disk(folder);
        ASSERT_TRUE(disk.Mounted()) << std::strerror(errno);
        const std::string old = "the old sheets\n";
        testing::WriteFile(folder / "sheets.txt", testing::Bytes(old.begin(), old.end()));
        if (c.readOnly) {
            ASSERT_TRUE(disk.RemountReadOnly()) << std::strerror(errno);
        }
        const AtomicWriteResult result
            = WriteFileAtomically((folder / "sheets.txt").string(), std::string(c.newSize, 'n'));
        EXPECT_FALSE(result.written);
        EXPECT_EQ(result.reason, c.reason);
        EXPECT_TRUE(ReadAll(folder / "sheets.txt") == old) << "the old bytes were lost";
        EXPECT_EQ(EntriesIn(folder), 1u);
    }
}

} // namespace
} // namespace sheetlark
