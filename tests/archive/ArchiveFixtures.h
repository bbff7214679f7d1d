// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "archive/SnapshotStore.h"
#include "tests/support/Fixtures.h"

namespace sheetlark::testing {

// An effects file whose first guitar patch is named name, so that each name gives other bytes.
Bytes EffectsNamed(std::string_view name);

// A card folder ROLAND/BR0 below a temporary folder, whose files the test rewrites at will.
class CardFolder {
public:
    CardFolder();
    std::string EffectsFile() const { return (folder_ / "Effects3.br1").string(); }
    std::filesystem::path SongFile() const { return folder_ / "SONGINF2.BR0"; }
    const std::filesystem::path& Folder() const { return folder_; }
    void WriteEffects(std::string_view patchName) const { WriteFile(EffectsFile(), EffectsNamed(patchName)); }

private:
    TempDir dir_;
    std::filesystem::path folder_;
};

// The names of a folder's entries, sorted; hidden ones included.
std::vector<std::string> EntriesOf(const std::filesystem::path& folder);

// Every hidden entry anywhere below root: what a failed or unfinished snapshot would leave.
std::vector<std::string> HiddenEntriesBelow(const std::filesystem::path& root);

Bytes ReadBytes(const std::filesystem::path& file);

// Settling whose clock runs an hour ahead, so that files a test has just written count as settled and
// no take waits for them.
Settling SettledAlready();

// 2026-12-17 04:24:22 local time, and seconds after it.
std::chrono::system_clock::time_point FixedTime(int secondsLater = 0);

} // namespace sheetlark::testing
