// SPDX-License-Identifier: GPL-3.0-or-later
// Saving sheets onto a file system that refuses them: a full one and a read-only one. Each test
// mounts a small tmpfs of its own, which needs root; elsewhere the program exits 77 (skipped).
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "tests/app/AppTestMain.h"
#include "tests/app/output/OutputFixture.h"

namespace sheetlark::testing {
namespace {

namespace fs = std::filesystem;

// A tmpfs of 16 KiB, smaller than the sheets of the whole file, unmounted at the end.
class SmallTmpfs {
public:
    explicit SmallTmpfs(const fs::path& where) : m_path(where)
    {
        fs::create_directories(m_path);
        m_mounted = ::mount("tmpfs", m_path.c_str(), "tmpfs", 0, "size=16k,mode=0755") == 0;
    }
    ~SmallTmpfs()
    {
        if (m_mounted)
            ::umount2(m_path.c_str(), MNT_DETACH);
    }
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;

    bool Mounted() const { return m_mounted; }
    bool RemountReadOnly() const
    {
        return ::mount(nullptr, m_path.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }
    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
    bool m_mounted = false;
};

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PrintDiskTest : public OutputTest { };

// Both kinds of file, onto a full disk and into a read-only folder that holds the old file: the user
// reads why, and the folder holds exactly what it held before.
TEST_F(PrintDiskTest, RefusedWriteLeavesNothingBehindAndSaysWhy)
{
    const struct {
        const char* what;
        const char* action;
        const char* name;
        bool readOnly;
        const char* reason;
    } cases[] = {
        {"PDF onto a full disk", "ActionExportPdf", "sheets.pdf", false, "No space left on device"},
        {"text onto a full disk", "ActionSaveSheets", "sheets.txt", false, "No space left on device"},
        {"PDF into a read-only folder", "ActionExportPdf", "old.pdf", true, "Read-only file system"},
        {"text into a read-only folder", "ActionSaveSheets", "old.txt", true, "Read-only file system"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SmallTmpfs disk(temp.Path() / ("disk" + std::to_string(n++)));
        ASSERT_TRUE(disk.Mounted()) << std::strerror(errno);
        const fs::path target = disk.Path() / c.name;
        if (c.readOnly) {
            WriteFile(target, {'o', 'l', 'd'});
            ASSERT_TRUE(disk.RemountReadOnly()) << std::strerror(errno);
        }
        const std::vector<std::string> before = FilesIn(disk.Path());
        notice.warnings.clear();
        save.answer = QString::fromStdString(target.string());
        Trigger(c.action);

        ASSERT_EQ(notice.warnings.size(), 1u);
        EXPECT_EQ(notice.warnings[0],
            QStringLiteral("Cannot save '%1': %2")
                .arg(QString::fromStdString(target.string()), QLatin1String(c.reason)));
        EXPECT_EQ(FilesIn(disk.Path()), before);
        if (c.readOnly) {
            EXPECT_EQ(ReadAll(target), "old");
        }
    }
}

// Why the tests cannot run here, or nothing when they can.
std::string MissingFacility()
{
    if (::geteuid() != 0)
        return "mounting a small tmpfs needs root";
    const TempDir probe;
    const SmallTmpfs disk(probe.Path() / "probe");
    if (!disk.Mounted())
        return std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
    return {};
}

const TestPrecondition kCanMountTmpfs(MissingFacility);

} // namespace
} // namespace sheetlark::testing
