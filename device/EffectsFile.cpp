#include "device/EffectsFile.h"

#include <algorithm>

#include "device/RegularFile.h"

namespace sheetlark {

using namespace effects_layout;

std::string EffectsLoadResult::ErrorText() const
{
    return FileErrorText(error);
}

namespace {

PatchRecord RecordAt(const std::vector<std::uint8_t>& file, std::size_t offset)
{
    PatchRecord record;
    const auto first = file.begin() + static_cast<std::ptrdiff_t>(offset);
    std::copy(first, first + static_cast<std::ptrdiff_t>(kRecordSize), record.RawBytes().begin());
    return record;
}

void SplitIntoBanks(const std::vector<std::uint8_t>& file, PatchBanks& banks, EffectsHeader& header)
{
    std::copy_n(file.begin(), kHeaderSize, header.begin());
    for (int b = 0; b < kBankCount; ++b) {
        auto& bank = banks[static_cast<std::size_t>(b)];
        bank.clear();
        const int count = kPatchCounts[static_cast<std::size_t>(b)];
        bank.reserve(static_cast<std::size_t>(count));
        for (int patch = 1; patch <= count; ++patch)
            bank.push_back(RecordAt(file, PatchOffset(b, patch)));
    }
}

} // namespace

EffectsLoadResult LoadEffectsBanks(const std::string& path, PatchBanks& banks, EffectsHeader& header)
{
    // zero-filled: records beyond the end of a short file read as zero bytes
    std::vector<std::uint8_t> file(kFileSize, 0);
    const FileReadResult read = ReadRegularFile(path, file);
    EffectsLoadResult result{read.opened, read.bytesRead, read.error};
    if (read.opened)
        SplitIntoBanks(file, banks, header);
    return result;
}

} // namespace sheetlark
