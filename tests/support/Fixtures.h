// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "device/EffectsFile.h"
#include "device/SongInfo.h"
#include "tools/SampleCard.h"

namespace sheetlark::testing {

// The file writers and the sample card are the sample card tool's own.
using sample_card::Bytes;
using sample_card::EffectsFileBytes;
using sample_card::kSampleSongName;
using sample_card::MakeRecord;
using sample_card::SampleCardBanks;
using sample_card::SetName;
using sample_card::SetWord;
using sample_card::SongFileBytes;
using sample_card::WriteFile;
using sample_card::WriteSampleCard;

// Banks of 80, 20, 10, 10, 10 empty records.
PatchBanks EmptyBanks();

// text as the kernel writes it in mountinfo: blank, tab, newline and backslash as \040 \011 \012 \134
std::string EscapeMountText(const std::string& text);

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace sheetlark::testing
