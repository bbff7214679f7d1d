// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a file whole: the size beyond which a file is not the recorder's, and the steady read,
// whose copy only counts when nothing wrote the file while it was read.
#include "device/RegularFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <thread>

#include "tests/support/Fixtures.h"

namespace sheetlark {
namespace {

namespace fs = std::filesystem;

TEST(RegularFileTest, AFileUpTo16MiBIsReadWholeALargerOneIsRefused)
{
    const testing::TempDir temp;
    const fs::path file = temp.Path() / "Effects3.br1";
    const struct {
        const char* what;
        std::uintmax_t size;
        int error;
    } cases[] = {
        {"exactly 16 MiB", kWholeFileLimit, 0},
        {"one byte more", kWholeFileLimit + 1, kFileTooLarge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing::WriteFile(file, {});
        fs::resize_file(file, c.size);
        for (const WholeFile& read : {ReadWholeRegularFile(file.string()), ReadSteadyRegularFile(file.string())}) {
            EXPECT_EQ(read.error, c.error);
            EXPECT_EQ(read.bytes.size(), c.error == 0 ? c.size : 0u);
        }
    }
    EXPECT_EQ(FileErrorText(kFileTooLarge), "larger than 16 MiB, not a recorder's file");
}

std::uint64_t CountAt(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    std::uint64_t count = 0;
    std::memcpy(&count, bytes.data() + at, sizeof count);
    return count;
}

// A writer overwrites a file in place while it is read, as a program saving onto the card does: it
// writes a count into the first 8 bytes and then into the last 8, one more every tenth of a
// millisecond, for 150 ms. Reading 16 MiB takes long enough for several of its writes to land inside
// one read, so a plain copy holds an older count at its start than at its end; the steady read must
// refuse each such copy and give one whose two counts agree, at the latest once the writer stopped.
TEST(RegularFileTest, ASteadyReadNeverGivesACopyTakenWhileTheFileWasWritten)
{
    const testing::TempDir temp;
    const fs::path file = temp.Path() / "Effects3.br1";
    testing::WriteFile(file, {});
    fs::resize_file(file, kWholeFileLimit);
    constexpr std::size_t kLast = kWholeFileLimit - sizeof(std::uint64_t);

    std::atomic<std::uint64_t> written {0};
    std::atomic<bool> stopped {false};
    std::thread writer([&file, &written, &stopped] {
        const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(150);
        for (std::uint64_t count = 1; fd >= 0 && std::chrono::steady_clock::now() < end; ++count) {
            if (::pwrite(fd, &count, sizeof count, 0) != sizeof count
                || ::pwrite(fd, &count, sizeof count, kLast) != sizeof count)
                break;
            written = count;
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        if (fd >= 0)
            ::close(fd);
        stopped = true;
    });
    while (written < 3 && !stopped)
        std::this_thread::yield();
    const WholeFile copy = ReadSteadyRegularFile(file.string());
    writer.join();

    ASSERT_EQ(copy.error, 0) << FileErrorText(copy.error);
    ASSERT_EQ(copy.bytes.size(), kWholeFileLimit);
    EXPECT_EQ(CountAt(copy.bytes, 0), CountAt(copy.bytes, kLast)) << "a copy taken across the writer's writes";
    EXPECT_GE(CountAt(copy.bytes, 0), 3u);
}

} // namespace
} // namespace sheetlark
