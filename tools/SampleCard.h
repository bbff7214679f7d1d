// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The sample card that lets a new user try both programs without a recorder, and the writers of the
// recorder's two files that it is built with (tests build their fixtures with them too).

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "device/CardFiles.h"
#include "device/EffectsFile.h"
#include "device/SongInfo.h"

namespace sheetlark::sample_card {

using Bytes = std::vector<std::uint8_t>;

// Stores value as word n of the record, little-endian; negative values as two's complement.
void SetWord(PatchRecord& record, int n, std::int32_t value);

// Stores a name of up to 8 characters in words 0 to 7, one character per low byte.
void SetName(PatchRecord& record, std::string_view name);

// A record with the given name and words set, all other bytes zero.
PatchRecord MakeRecord(std::string_view name, std::initializer_list<std::pair<int, std::int32_t>> words);

// The bytes of an effects file holding these banks (33418 bytes); bank heads and header are filled
// with a recognisable pattern.
Bytes EffectsFileBytes(const PatchBanks& banks);

// The bytes of a song file (468 bytes) whose song name is name (up to 8 characters, zero-ended).
Bytes SongFileBytes(std::string_view name);

void WriteFile(const std::filesystem::path& path, const Bytes& bytes);

// The banks of the sample card: invented patches of all three algorithms, some switches off.
PatchBanks SampleCardBanks();
inline constexpr std::string_view kSampleSongName = "LARKSONG";

// Writes ROLAND/BR0/Effects3.br1 and ROLAND/BR0/SONGINF2.BR0 of the sample card below root.
void WriteSampleCard(const std::filesystem::path& root);

} // namespace sheetlark::sample_card
