// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/EffectsFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "device/RegularFile.h"
#include "tests/support/Fixtures.h"

namespace sheetlark {
namespace {

using namespace effects_layout;
using testing::Bytes;
using testing::TempDir;

// Every record carries its bank and patch number in word 20, so a record read from the wrong
// offset shows.
PatchBanks MarkedBanks()
{
    // Word 20 of bank b, patch index p holds b*100+p+1, so bank 0 index 0 holds 1 and bank 4 index
    // 9 holds 410. The +1 keeps every mark nonzero, so a record left all zeros is told apart from
    // the first one.
    PatchBanks banks = testing::EmptyBanks();
    for (int b = 0; b < kBankCount; ++b)
        for (int p = 0; p < kPatchCounts[static_cast<std::size_t>(b)]; ++p)
            testing::SetWord(banks[static_cast<std::size_t>(b)][static_cast<std::size_t>(p)], 20, b * 100 + p + 1);
    return banks;
}

// Bundles what one load produces, so a test can check the result, the banks and the header
// together.
struct LoadedFile {
    EffectsLoadResult result;
    PatchBanks banks;
    EffectsHeader header {};
};

// Writes the bytes to a file named Effects3.br1 in a fresh TempDir and loads it into
// default-constructed banks and a zeroed header.
LoadedFile LoadBytes(const Bytes& bytes)
{
    TempDir dir;
    const auto path = dir.Path() / "Effects3.br1";
    testing::WriteFile(path, bytes);
    LoadedFile loaded;
    loaded.result = LoadEffectsBanks(path.string(), loaded.banks, loaded.header);
    return loaded;
}

// Word n reads bytes 2n and 2n+1, low byte first, as a signed 16-bit value. Bytes 0x34, 0x12 at 24
// give 0x1234 for word 12; 0xFF, 0xFF at 254 give -1 for word 127; 0x00, 0x80 at 2 give -32768 for
// word 1.
TEST(PatchRecordTest, WordsAreLittleEndianAndSignExtended)
{
    PatchRecord record;
    record.RawBytes()[24] = 0x34;
    record.RawBytes()[25] = 0x12;
    record.RawBytes()[254] = 0xFF;
    record.RawBytes()[255] = 0xFF;
    record.RawBytes()[2] = 0x00;
    record.RawBytes()[3] = 0x80;
    EXPECT_EQ(record.Word(12), 0x1234);
    EXPECT_EQ(record.Word(127), -1);
    EXPECT_EQ(record.Word(1), -32768);
}

// Standard error keeps its terse form; the window and the page say the same in a sentence.
TEST(WrongSizeTest, TheWarningAndTheSentenceNameTheSizeAndNothingForTheRightOne)
{
    // Every size but 33418 gets both texts, and the right size gets two empty strings. The
    // sentence says byte for a size of 1, while the warning keeps bytes. The warning starts from
    // the name it is given, here 'a'.
    const struct {
        std::uint64_t size;
        const char* warning;
        const char* sentence;
    } cases[] = {
        {1221, "warning: 'a' holds 1221 bytes; an effects file holds 33418",
            "This is not a Micro BR effects file: it holds 1221 bytes, and the recorder's holds 33418. The sheets "
            "show its bytes as if it were one."},
        {1, "warning: 'a' holds 1 bytes; an effects file holds 33418",
            "This is not a Micro BR effects file: it holds 1 byte, and the recorder's holds 33418. The sheets show "
            "its bytes as if it were one."},
        {33419, "warning: 'a' holds 33419 bytes; an effects file holds 33418",
            "This is not a Micro BR effects file: it holds 33419 bytes, and the recorder's holds 33418. The sheets "
            "show its bytes as if it were one."},
        {33418, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WrongSizeWarning("'a'", c.size), c.warning);
        EXPECT_EQ(WrongSizeSentence(c.size), c.sentence);
    }
}

// A file of exactly kFileSize bytes is read whole, and each bank gets exactly its kPatchCounts
// records. Every record's mark matches its bank and patch, which shows each record came from its
// own offset.
TEST(LoadEffectsBanksTest, FullFileFillsEveryBankFromItsOffsets)
{
    const LoadedFile loaded = LoadBytes(testing::EffectsFileBytes(MarkedBanks()));
    ASSERT_TRUE(loaded.result.opened);
    EXPECT_EQ(loaded.result.bytesRead, kFileSize);
    EXPECT_EQ(loaded.result.fileSize, kFileSize);
    for (int b = 0; b < kBankCount; ++b) {
        const auto& bank = loaded.banks[static_cast<std::size_t>(b)];
        ASSERT_EQ(bank.size(), static_cast<std::size_t>(kPatchCounts[static_cast<std::size_t>(b)]));
        for (std::size_t p = 0; p < bank.size(); ++p)
            EXPECT_EQ(bank[p].Word(20), b * 100 + static_cast<int>(p) + 1) << "bank " << b << " patch " << p + 1;
    }
    // The expected values take header byte i as 0xA0 + i % 16. Checking the first and last bytes
    // shows the header was read from the file's start and at its full length.
    EXPECT_EQ(loaded.header[0], 0xA0);
    EXPECT_EQ(loaded.header[kHeaderSize - 1], 0xA0 + (kHeaderSize - 1) % 16);
}

TEST(LoadEffectsBanksTest, ShortFileStillGivesAllRecordsWithZerosBeyondItsEnd)
{
    Bytes bytes = testing::EffectsFileBytes(MarkedBanks());
    // ends inside the first half of GT patch 2's word 20
    const std::size_t cut = PatchOffset(0, 2) + 41;
    // PatchOffset counts patches from 1, so patch 2 is banks[0][1]. Its word 20 sits at bytes 40
    // and 41; keeping offset+41 bytes keeps byte 40, the low byte, and drops byte 41.
    bytes.resize(cut);
    const LoadedFile loaded = LoadBytes(bytes);
    ASSERT_TRUE(loaded.result.opened);
    EXPECT_EQ(loaded.result.bytesRead, cut);
    // fileSize equals bytesRead here, unlike the over-long file below, because all of a short file
    // is read.
    EXPECT_EQ(loaded.result.fileSize, cut);
    EXPECT_EQ(loaded.banks[0][0].Word(20), 1);
    EXPECT_EQ(loaded.banks[0][1].Word(20), 2); // low byte 0x02 in the file, high byte beyond it
    // Bytes past the end of a short file read as zero.
    EXPECT_EQ(loaded.banks[0][1].RawBytes()[41], 0);
    // The last record, bank 4 index 9, lies wholly past the cut, so its mark reads 0 instead of
    // 410.
    EXPECT_EQ(loaded.banks[4][9].Word(20), 0);
    // Even a short file yields kTotalPatches records across the banks.
    std::size_t total = 0;
    for (const auto& bank : loaded.banks)
        total += bank.size();
    EXPECT_EQ(total, static_cast<std::size_t>(kTotalPatches));
}

// A zero-byte file still opens and still yields full-size banks of all-zero records.
TEST(LoadEffectsBanksTest, EmptyFileGivesZeroRecords)
{
    const LoadedFile loaded = LoadBytes({});
    ASSERT_TRUE(loaded.result.opened);
    EXPECT_EQ(loaded.result.bytesRead, 0u);
    EXPECT_EQ(loaded.banks[0].size(), 80u);
    EXPECT_EQ(loaded.banks[0][0].Word(12), 0);
}

// Reading stops at kFileSize. A file padded with 5000 bytes of 0xEE gives records equal byte for
// byte to those of the exact file, while fileSize still reports the full length.
TEST(LoadEffectsBanksTest, BytesAfterTheLastRecordAreNotRead)
{
    Bytes bytes = testing::EffectsFileBytes(MarkedBanks());
    const LoadedFile exact = LoadBytes(bytes);
    bytes.resize(kFileSize + 5000, 0xEE);
    const LoadedFile longer = LoadBytes(bytes);
    EXPECT_EQ(longer.result.bytesRead, kFileSize);
    EXPECT_EQ(longer.result.fileSize, kFileSize + 5000); // a longer file is told from an exact one
    for (int b = 0; b < kBankCount; ++b)
        for (std::size_t p = 0; p < exact.banks[static_cast<std::size_t>(b)].size(); ++p)
            EXPECT_EQ(longer.banks[static_cast<std::size_t>(b)][p].RawBytes(),
                exact.banks[static_cast<std::size_t>(b)][p].RawBytes());
}

// Loading into banks that already hold marked records overwrites them. After the second load, from
// an all-empty file, index 5 of bank 0 reads 0, and bank 0 holds 80 records, not more.
TEST(LoadEffectsBanksTest, SecondLoadReplacesEveryRecord)
{
    TempDir dir;
    const auto path = (dir.Path() / "Effects3.br1").string();
    PatchBanks banks;
    EffectsHeader header {};
    testing::WriteFile(path, testing::EffectsFileBytes(MarkedBanks()));
    ASSERT_TRUE(LoadEffectsBanks(path, banks, header).opened);
    testing::WriteFile(path, testing::EffectsFileBytes(testing::EmptyBanks()));
    ASSERT_TRUE(LoadEffectsBanks(path, banks, header).opened);
    EXPECT_EQ(banks[0].size(), 80u);
    EXPECT_EQ(banks[0][5].Word(20), 0);
}

// A path that cannot be read as a file leaves what was loaded before exactly as it was, and never
// waits for a writer or a device.
struct UnreadablePath {
    const char* name;
    // Creates whatever should sit at the path before the load; for Missing it does nothing.
    void (*make)(const std::filesystem::path& path);
    const char* reason;
};

// Each entry builds one kind of unreadable path and gives the text ErrorText must return.
// ThroughAFile writes a plain file where the path's parent folder should be, so the path must pass
// through a file.
const UnreadablePath kUnreadablePaths[] = {
    {"Missing", [](const std::filesystem::path&) {}, "No such file or directory"},
    {"Folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }, "Is a directory"},
    {"Fifo", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "not a regular file"},
    {"ThroughAFile", [](const std::filesystem::path& p) { testing::WriteFile(p.parent_path(), {}); },
        "Not a directory"},
    // /proc/self/mem is a regular file whose read at offset 0 fails, as a card's bad sector does
    {"ReadErrorIsNotTakenForAShortFile",
        [](const std::filesystem::path& p) { std::filesystem::create_symlink("/proc/self/mem", p); },
        "Input/output error"},
};

class UnreadableEffectsFileTest : public ::testing::TestWithParam<UnreadablePath> { };

// The banks start marked and the header filled with 0x5A. A failed load that wrote anything would
// change the spot-checked marks (80 for bank 0 index 79, 410 for bank 4 index 9) or the checked
// header byte.
TEST_P(UnreadableEffectsFileTest, FailedOpenLeavesBanksAndHeaderUntouched)
{
    TempDir dir;
    std::filesystem::path path = dir.Path() / "Effects3.br1";
    // Only this case places the path under dir/plain, because its make step writes the file plain
    // that the path has to pass through.
    if (std::string(GetParam().name) == "ThroughAFile")
        path = dir.Path() / "plain" / "Effects3.br1";
    GetParam().make(path);

    PatchBanks banks = MarkedBanks();
    EffectsHeader header {};
    header.fill(0x5A);
    const EffectsLoadResult result = LoadEffectsBanks(path.string(), banks, header);
    EXPECT_FALSE(result.opened);
    EXPECT_EQ(result.ErrorText(), GetParam().reason);
    EXPECT_EQ(banks[0][79].Word(20), 80);
    EXPECT_EQ(banks[4][9].Word(20), 410);
    EXPECT_EQ(header[107], 0x5A);
}

// The name generator uses each entry's name as the case's suffix, so a failure shows which kind of
// path it was.
INSTANTIATE_TEST_SUITE_P(Paths, UnreadableEffectsFileTest, ::testing::ValuesIn(kUnreadablePaths),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace
} // namespace sheetlark
