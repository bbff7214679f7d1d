// SPDX-License-Identifier: GPL-3.0-or-later
// End to end, as root: saving over a file on a FAT volume mounted through FUSE, which keeps no
// owners or modes and refuses chown and chmod, as USB sticks often are. The save goes through and
// the file holds the new bytes. Exit status 77 (skipped) where root or FUSE are missing.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "device/AtomicFile.h"
#include "tests/e2e/CardImage.h"
#include "tests/support/Fixtures.h"

namespace sheetlark::e2e {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// A FAT image mounted for writing by fusefat; unmounted at the end.
class WritableFatMount {
public:
    WritableFatMount(const fs::path& image, const fs::path& mountPoint) : mountPoint_(mountPoint)
    {
        fs::create_directories(mountPoint);
        if (Run({"fusefat", "-o", "rw+", image.string(), mountPoint.string()}) != 0)
            throw Unavailable {"fusefat could not mount " + image.string() + " for writing"};
    }
    ~WritableFatMount() { Run({"fusermount", "-u", mountPoint_.string()}); }
    WritableFatMount(const WritableFatMount&) = delete;
    WritableFatMount& operator=(const WritableFatMount&) = delete;

private:
    fs::path mountPoint_;
};

std::string Contents(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int RunSaveOnFat()
{
    if (::geteuid() != 0)
        throw Unavailable {"this test replaces a file as root, who is the one asked to keep its owner"};
    if (!HasTool("mkfs.vfat") || !HasTool("fusefat") || !HasTool("fusermount")
        || ::access("/dev/fuse", R_OK | W_OK) != 0)
        throw Unavailable {"mkfs.vfat, fusefat, fusermount or /dev/fuse is missing"};
    const TempDir temp;
    const fs::path image = temp.Path() / "stick.img";
    std::ofstream(image).close();
    fs::resize_file(image, 8 << 20);
    if (Run({"mkfs.vfat", "-n", "STICK", image.string()}) != 0)
        throw Unavailable {"mkfs.vfat could not make the image"};
    const fs::path stick = temp.Path() / "stick";
    const WritableFatMount mount(image, stick);

    const fs::path sheets = stick / "BR0-sheets.txt";
    int failures = 0;
    for (const std::string bytes : {"the first save\n", "Patch: GT01:CLEAN\n"}) {
        const AtomicWriteResult result = WriteFileAtomically(sheets.string(), bytes);
        if (!result.written || Contents(sheets) != bytes) {
            std::cerr << "saving " << sheets << " failed: " << result.reason << "\n";
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}

} // namespace
} // namespace sheetlark::e2e

int main()
{
    return sheetlark::e2e::RunEndToEnd(sheetlark::e2e::RunSaveOnFat);
}
