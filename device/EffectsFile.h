// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "device/Endian.h"

namespace sheetlark {

// Layout of "Effects3.br1": a 108-byte head, then for each bank (GT, MC, LN, EX, MTK) a 6-byte
// bank head followed by the bank's 256-byte patch records, with nothing in between.
namespace effects_layout {

inline constexpr std::size_t kHeaderSize = 108;
inline constexpr std::size_t kBankHeadSize = 6;
inline constexpr std::size_t kRecordSize = 256;
inline constexpr std::size_t kRecordWords = kRecordSize / 2;
inline constexpr int kBankCount = 5;
inline constexpr std::array<std::int32_t, kBankCount> kPatchCounts = {80, 20, 10, 10, 10};
inline constexpr int kTotalPatches = std::accumulate(kPatchCounts.begin(), kPatchCounts.end(), 0);
// The captions of the banks' tabs, also the bank names the printer accepts.
inline constexpr std::array<std::string_view, kBankCount> kBankCaptions = {"GT", "MC", "LN", "EX", "MTK"};

constexpr std::size_t BankHeadOffset(int bank)
{
    std::size_t offset = kHeaderSize;
    for (int b = 0; b < bank; ++b)
        offset += kBankHeadSize + static_cast<std::size_t>(kPatchCounts[static_cast<std::size_t>(b)]) * kRecordSize;
    return offset;
}

constexpr std::size_t FirstRecordOffset(int bank)
{
    return BankHeadOffset(bank) + kBankHeadSize;
}

// number counts from 1, as on the recorder's display
constexpr std::size_t PatchOffset(int bank, int number)
{
    return FirstRecordOffset(bank) + static_cast<std::size_t>(number - 1) * kRecordSize;
}

// Everything the loader reads; bytes beyond this belong to no patch.
inline constexpr std::size_t kFileSize = BankHeadOffset(kBankCount);

static_assert(FirstRecordOffset(0) == 114);
static_assert(BankHeadOffset(1) == 20594 && FirstRecordOffset(1) == 20600);
static_assert(BankHeadOffset(2) == 25720 && BankHeadOffset(3) == 28286 && BankHeadOffset(4) == 30852);
static_assert(FirstRecordOffset(4) == 30858);
static_assert(kFileSize == 33418);

// Words of a patch record that every algorithm shares.
inline constexpr int kNameWord = 0;
inline constexpr int kNameWords = 8;
inline constexpr int kAlgorithmWord = 12;

} // namespace effects_layout

// One patch: 256 bytes read as 128 little-endian signed 16-bit words, kept exactly as read.
class PatchRecord {
public:
    using Bytes = std::array<std::uint8_t, effects_layout::kRecordSize>;

    PatchRecord() = default;
    explicit PatchRecord(const Bytes& bytes) : bytes_(bytes) { }

    // word n, sign-extended: a stored 0xFFFF reads as -1
    std::int32_t Word(int n) const
    {
        assert(n >= 0 && static_cast<std::size_t>(n) < effects_layout::kRecordWords);
        return SignedWord(LittleEndianWord(bytes_, static_cast<std::size_t>(n)));
    }

    // words first to first + count - 1 as raw bytes, for the name field
    std::span<const std::uint8_t> WordField(int first, int count) const
    {
        assert(first >= 0 && count >= 0 && static_cast<std::size_t>(first + count) <= effects_layout::kRecordWords);
        return std::span<const std::uint8_t>(bytes_).subspan(
            2 * static_cast<std::size_t>(first), 2 * static_cast<std::size_t>(count));
    }

    const Bytes& RawBytes() const { return bytes_; }
    Bytes& RawBytes() { return bytes_; }

private:
    Bytes bytes_ {};
};

// The five banks in the order GT, MC, LN, EX, MTK; a bank's index is also its tab's index.
using PatchBanks = std::array<std::vector<PatchRecord>, effects_layout::kBankCount>;

using EffectsHeader = std::array<std::uint8_t, effects_layout::kHeaderSize>;

struct EffectsLoadResult {
    bool opened = false;
    std::size_t bytesRead = 0; // at most effects_layout::kFileSize
    std::uint64_t fileSize = 0; // the whole file's size, so that a longer file is told from an exact one
    int error = 0; // errno of a failed open or read
    std::string ErrorText() const;
};

// The warning for an effects file of the wrong size, "warning: 'Effects3.br1' holds 1000 bytes; an
// effects file holds 33418", with quotedName as given; empty for a file of the right size.
std::string WrongSizeWarning(std::string_view quotedName, std::uint64_t fileSize);

// Why a snapshot refuses an effects file of the wrong size, "cannot take 'Effects3.br1': it holds 1000
// bytes; an effects file holds 33418", with quotedName as given. The snapshot store and the web page's
// history both refuse with these words.
std::string CannotTakeWrongSize(std::string_view quotedName, std::uint64_t fileSize);

// The same fact in words for a musician, as the window and the page say it: "This is not a Micro BR
// effects file: it holds 1221 bytes, and the recorder's holds 33418. The sheets show its bytes as if
// it were one."; empty for a file of the right size. The printer keeps WrongSizeWarning.
std::string WrongSizeSentence(std::uint64_t fileSize);

// Reads an effects file into banks and header. A file that cannot be opened, or is not a regular
// file, leaves both untouched. An opened file always yields all 130 records; bytes beyond the end
// of a short file read as zero.
EffectsLoadResult LoadEffectsBanks(const std::string& path, PatchBanks& banks, EffectsHeader& header);

// Splits the first 33418 bytes of an effects file into banks and header; bytes missing at the end
// read as zero.
void BanksFromBytes(std::span<const std::uint8_t> file, PatchBanks& banks, EffectsHeader& header);

} // namespace sheetlark
