// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/EffectsFile.h"

#include <algorithm>

#include "device/RegularFile.h"

namespace sheetlark {

using namespace effects_layout;

std::string EffectsLoadResult::ErrorText() const
{
    return FileErrorText(error);
}

std::string WrongSizeWarning(std::string_view quotedName, std::uint64_t fileSize)
{
    if (fileSize == kFileSize)
        return {};
    return "warning: " + std::string(quotedName) + " holds " + std::to_string(fileSize)
        + " bytes; an effects file holds " + std::to_string(kFileSize);
}

std::string CannotTakeWrongSize(std::string_view quotedName, std::uint64_t fileSize)
{
    return "cannot take " + std::string(quotedName) + ": it holds " + std::to_string(fileSize)
        + " bytes; an effects file holds " + std::to_string(kFileSize);
}

std::string WrongSizeSentence(std::uint64_t fileSize)
{
    if (fileSize == kFileSize)
        return {};
    return "This is not a Micro BR effects file: it holds " + std::to_string(fileSize)
        + (fileSize == 1 ? " byte" : " bytes") + ", and the recorder's holds " + std::to_string(kFileSize)
        + ". The sheets show its bytes as if it were one.";
}

namespace {

PatchRecord RecordAt(std::span<const std::uint8_t, kFileSize> file, std::size_t offset)
{
    PatchRecord record;
    const auto bytes = file.subspan(offset, kRecordSize);
    std::copy(bytes.begin(), bytes.end(), record.RawBytes().begin());
    return record;
}

void SplitIntoBanks(std::span<const std::uint8_t, kFileSize> file, PatchBanks& banks, EffectsHeader& header)
{
    std::copy_n(file.begin(), kHeaderSize, header.begin());
    for (int b = 0; b < kBankCount; ++b) {
        auto& bank = banks[static_cast<std::size_t>(b)];
        bank.clear();
        const int count = kPatchCounts[static_cast<std::size_t>(b)];
        bank.reserve(static_cast<std::size_t>(count));
        for (int number = 1; number <= count; ++number)
            bank.push_back(RecordAt(file, PatchOffset(b, number)));
    }
}

} // namespace

void BanksFromBytes(std::span<const std::uint8_t> bytes, PatchBanks& banks, EffectsHeader& header)
{
    std::array<std::uint8_t, kFileSize> file {};
    std::copy_n(bytes.begin(), std::min(bytes.size(), kFileSize), file.begin());
    SplitIntoBanks(file, banks, header);
}

EffectsLoadResult LoadEffectsBanks(const std::string& path, PatchBanks& banks, EffectsHeader& header)
{
    // zero-filled: records beyond the end of a short file read as zero bytes
    std::array<std::uint8_t, kFileSize> file {};
    const FileReadResult read = ReadRegularFile(path, file);
    if (read.opened)
        SplitIntoBanks(file, banks, header);
    return EffectsLoadResult {read.opened, read.bytesRead, read.fileSize, read.error};
}

} // namespace sheetlark
