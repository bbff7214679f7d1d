// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/archive/ArchiveFixtures.h"

#include <algorithm>
#include <ctime>
#include <fstream>
#include <iterator>

namespace sheetlark::testing {

namespace fs = std::filesystem;

Bytes EffectsNamed(std::string_view name)
{
    PatchBanks banks = EmptyBanks();
    banks[0][0] = MakeRecord(name, {{10, 1}});
    return EffectsFileBytes(banks);
}

CardFolder::CardFolder() : folder_(dir_.Path() / "ROLAND" / "BR0")
{
    fs::create_directories(folder_);
    WriteEffects("CLEAN");
    WriteFile(SongFile(), SongFileBytes("LARKSONG"));
}

std::vector<std::string> EntriesOf(const fs::path& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> HiddenEntriesBelow(const fs::path& root)
{
    std::vector<std::string> hidden;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(root, error); it != fs::recursive_directory_iterator();
         it.increment(error)) {
        if (it->path().filename().string().starts_with("."))
            hidden.push_back(it->path().string());
    }
    return hidden;
}

Bytes ReadBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Settling SettledAlready()
{
    Settling settling;
    settling.now = [] { return std::chrono::system_clock::now() + std::chrono::hours(1); };
    settling.pause = [](std::chrono::milliseconds) {};
    return settling;
}

std::chrono::system_clock::time_point FixedTime(int secondsLater)
{
    std::tm local {};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 11;
    local.tm_mday = 17;
    local.tm_hour = 4;
    local.tm_min = 24;
    local.tm_sec = 22 + secondsLater;
    local.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

} // namespace sheetlark::testing
