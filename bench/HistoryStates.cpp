// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/HistoryStates.h"

#include <random>
#include <string>

#include "archive/CardIdentity.h"
#include "archive/SnapshotInfo.h"
#include "archive/SnapshotStamp.h"

namespace sheetlark::bench {

namespace {

using namespace effects_layout;
using testing::Bytes;

// Besides three random edits per state, state i also changes GT 003 when i is a multiple of 4,
// rewrites its word 0 when i is a multiple of 25, and swaps two records when i is a multiple of
// 100. At i = 100 all three happen together.
constexpr int kEditsPerState = 3;
constexpr int kGt3Every = 4;
constexpr int kRenameEvery = 25;
constexpr int kSwapEvery = 100;
// The words a COSM GTR AMP, VOCAL MULTI or MSTR TOOL KIT patch keeps its settings in.
constexpr int kFirstSettingWord = 13;
constexpr int kLastSettingWord = 56;

std::size_t RecordOffset(int bank, int number)
{
    return PatchOffset(bank, number);
}

// Stores value as a little-endian 16-bit word, `word` words past the record's start; word 13 lies
// 26 bytes in, and value 66 becomes the bytes 0x42, 0x00.
void SetWordAt(Bytes& file, int bank, int number, int word, int value)
{
    const std::size_t at = RecordOffset(bank, number) + 2 * static_cast<std::size_t>(word);
    file[at] = static_cast<std::uint8_t>(value & 0xFF);
    file[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

} // namespace

std::vector<Bytes> GeneratedStates(int count)
{
    // The seed is fixed and the draws never depend on count, so the same count gives the same
    // states, and a shorter run is the start of a longer one.
    std::mt19937 random(20261217);
    std::uniform_int_distribution<int> bankOf(0, kBankCount - 1);
    std::uniform_int_distribution<int> wordOf(kFirstSettingWord, kLastSettingWord);
    std::uniform_int_distribution<int> valueOf(0, 60);
    std::vector<Bytes> states;
    states.reserve(static_cast<std::size_t>(count));
    Bytes file = testing::EffectsFileBytes(testing::SampleCardBanks());
    for (int i = 0; i < count; ++i) {
        // State 0 is the sample card unchanged.
        if (i > 0) {
            for (int edit = 0; edit < kEditsPerState; ++edit) {
                const int bank = bankOf(random);
                // Patch numbers are 1-based, so the draw runs from 1 to the bank's patch count.
                const int number
                    = std::uniform_int_distribution<int>(1, kPatchCounts[static_cast<std::size_t>(bank)])(random);
                SetWordAt(file, bank, number, wordOf(random), valueOf(random));
            }
            if (i % kGt3Every == 0)
                SetWordAt(file, 0, 3, wordOf(random), valueOf(random));
            if (i % kRenameEvery == 0)
                SetWordAt(file, 0, 3, 0, 'A' + (i / kRenameEvery) % 26);
            if (i % kSwapEvery == 0) {
                const auto a = file.begin() + static_cast<std::ptrdiff_t>(RecordOffset(0, 10));
                const auto b = file.begin() + static_cast<std::ptrdiff_t>(RecordOffset(0, 11));
                // Exchanges the whole records of patches 10 and 11 of bank 0.
                std::swap_ranges(a, a + static_cast<std::ptrdiff_t>(kRecordSize), b);
            }
        }
        // Pushes a copy, because file keeps being edited for the next state.
        states.push_back(file);
    }
    return states;
}

std::chrono::system_clock::time_point StateTime(int index)
{
    // 2026-01-01 12:00:00 UTC
    constexpr std::chrono::seconds kFirst {1767268800};
    // One day per index: index 2 is two days after the first state.
    return std::chrono::system_clock::time_point(kFirst + std::chrono::hours(24) * index);
}

std::string WriteStore(const std::vector<Bytes>& states, const std::filesystem::path& root,
    const std::filesystem::path& card, DriveServices& drives)
{
    const Bytes song = testing::SongFileBytes(testing::kSampleSongName);
    const std::filesystem::path cardFolder = std::filesystem::absolute(card / "ROLAND" / "BR0");
    std::filesystem::create_directories(cardFolder);
    // The card holds the newest state, so the expression expects states to hold at least one
    // entry.
    testing::WriteFile(cardFolder / "Effects3.br1", states.back());
    testing::WriteFile(cardFolder / "SONGINF2.BR0", song);
    // The key is taken only after the card's effects file exists at its absolute path.
    const std::string key = CardKeyOf((cardFolder / "Effects3.br1").string(), drives);
    for (std::size_t i = 0; i < states.size(); ++i) {
        const auto taken = StateTime(static_cast<int>(i));
        // Each state gets its own folder under root/key, named after the stamp of its StateTime.
        const std::filesystem::path folder = root / key / StampFolderName(StampOfTime(taken));
        std::filesystem::create_directories(folder);
        testing::WriteFile(folder / "Effects3.br1", states[i]);
        testing::WriteFile(folder / "SONGINF2.BR0", song);
        const std::string info = SnapshotInfoText({taken, "BR0"});
        testing::WriteFile(folder / kSnapshotInfoFileName, Bytes(info.begin(), info.end()));
    }
    return key;
}

} // namespace sheetlark::bench
