// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/SongInfo.h"

#include <algorithm>

#include "device/CardFiles.h"
#include "device/FilePath.h"
#include "device/RegularFile.h"

namespace sheetlark {

using namespace song_layout;

std::string SongInfoPath(const std::string& effectsFileName)
{
    const std::string folder(FolderOf(effectsFileName));
    // When no name in the folder matches whatever its case, the exact name is joined to the
    // folder, so the later open fails with an ordinary error.
    return FindIgnoringCase(folder, kSongInfoFileName).value_or(JoinPath(folder, kSongInfoFileName));
}

void SongInfoFromBytes(std::span<const std::uint8_t> file, SongInfoHead& head, SongInfo& info)
{
    // The head fills first and only bytes past 48 reach the record: a 30-byte file changes 30 head
    // bytes and no record byte.
    const std::size_t headBytes = std::min(file.size(), kHeadSize);
    std::copy_n(file.begin(), headBytes, head.begin());
    const auto record = file.subspan(headBytes);
    std::copy_n(record.begin(), std::min(record.size(), kRecordSize), info.begin());
}

// A short file replaces only the bytes it holds; the rest keeps the blanks and earlier contents.
void ReadSongInfoBytes(std::optional<std::span<const std::uint8_t>> file, SongInfoHead& head, SongInfo& info)
{
    // The blanks go in before the copy, so a 52-byte file replaces record bytes 0..3 and leaves
    // 4..11 as spaces.
    std::fill_n(info.begin(), kBlankedBytes, static_cast<std::uint8_t>(' '));
    if (file)
        SongInfoFromBytes(*file, head, info);
}

bool ReadSongInfo(const std::string& effectsFileName, SongInfoHead& head, SongInfo& info)
{
    // Sized to head and record, so bytes past 468 are never read.
    std::array<std::uint8_t, kHeadSize + kRecordSize> file {};
    const FileReadResult read = ReadRegularFile(SongInfoPath(effectsFileName), file);
    std::optional<std::span<const std::uint8_t>> bytes;
    if (read.opened)
        bytes = std::span<const std::uint8_t>(file).first(read.bytesRead);
    ReadSongInfoBytes(bytes, head, info);
    return read.opened;
}

} // namespace sheetlark
