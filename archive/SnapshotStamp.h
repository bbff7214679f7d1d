// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace sheetlark {

// The local time a snapshot was taken, and its number within that second: the folder
// "2026-12-17_04-24-22" is the first of its second, "2026-12-17_04-24-22-2" the second one.
struct SnapshotStamp {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int sequence = 1;

    // Older stamps order first; "-10" comes after "-9", as plain string order would not have it.
    // clang-tidy 14 takes the 0 that a defaulted <=> compares with for a null pointer constant.
    auto operator<=>(const SnapshotStamp&) const = default; // NOLINT(modernize-use-nullptr)
};

SnapshotStamp StampOfTime(std::chrono::system_clock::time_point time);

// The moment a stamp's local time names, for snapshots that keep no true time of their own; in the
// hour that the end of daylight saving time repeats, the system picks one of the two.
std::chrono::system_clock::time_point TimeOfStamp(const SnapshotStamp& stamp);

// The stamp's year, month, day, hour, minute and second in that order through a printf format of
// six ints ("%04d-%02d-%02d ..."), whole whatever the numbers.
std::string StampText(const char* format, const SnapshotStamp& stamp);

// "YYYY-MM-DD_HH-MM-SS", with "-N" appended for sequence N from 2 on.
std::string StampFolderName(const SnapshotStamp& stamp);

// The stamp a folder name spells exactly as StampFolderName writes it, with a date and time a clock
// can show, or nothing (hidden temporary folders, folders someone else made).
std::optional<SnapshotStamp> ParseStampFolderName(std::string_view name);

} // namespace sheetlark
