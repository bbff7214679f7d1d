// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace sheetlark {

// "SONGINF2.BR0" beside the effects file: a 48-byte head, then the 420-byte song record whose first
// 8 bytes are the song's name, ended early by a zero byte.
namespace song_layout {
inline constexpr std::size_t kHeadSize = 48, kRecordSize = 420, kNameSize = 8;
inline constexpr std::size_t kBlankedBytes = 12; // reading a song blanks the name and the 4 bytes after it
} // namespace song_layout

using SongInfoHead = std::array<std::uint8_t, song_layout::kHeadSize>;
using SongInfo = std::array<std::uint8_t, song_layout::kRecordSize>;

// The song file beside the effects file: "SONGINF2.BR0" itself when present, else a name in that
// folder that matches it whatever its letter case, else the exact name (which will fail to open).
std::string SongInfoPath(const std::string& effectsFileName);

// Blanks the first 12 bytes of info, then reads the song file beside effectsFileName into head and
// info. Returns false when it cannot be opened; bytes a short file does not cover keep their contents.
bool ReadSongInfo(const std::string& effectsFileName, SongInfoHead& head, SongInfo& info);

// What reading a song file of these bytes does to head and info (after info's blanks are written).
void SongInfoFromBytes(std::span<const std::uint8_t> file, SongInfoHead& head, SongInfo& info);

// What the sheets read of a song file, whoever opened it: the first 12 bytes of info blanked, then
// the file's bytes over head and info; file is none when no song file opened. The window, the
// printer and the page all read the song this way.
void ReadSongInfoBytes(std::optional<std::span<const std::uint8_t>> file, SongInfoHead& head, SongInfo& info);

} // namespace sheetlark
