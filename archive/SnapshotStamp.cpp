// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/SnapshotStamp.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <ctime>

namespace sheetlark {

namespace {

// Reads the decimal number that runs up to the next stop character (or the end); false when the
// field is empty or holds anything but digits.
bool ReadField(std::string_view& text, char stop, int& value)
{
    const std::size_t end = stop == 0 ? text.size() : text.find(stop);
    if (end == 0 || end == std::string_view::npos)
        return false;
    const auto [at, error] = std::from_chars(text.data(), text.data() + end, value);
    if (error != std::errc() || at != text.data() + end)
        return false;
    text.remove_prefix(end == text.size() ? end : end + 1);
    return true;
}

// Only what a clock can show: a folder named with other numbers is no snapshot of ours.
bool IsClockTime(const SnapshotStamp& stamp)
{
    return stamp.year >= 0 && stamp.year <= 9999 && stamp.month >= 1 && stamp.month <= 12 && stamp.day >= 1
        && stamp.day <= 31 && stamp.hour >= 0 && stamp.hour <= 23 && stamp.minute >= 0 && stamp.minute <= 59
        && stamp.second >= 0 && stamp.second <= 60;
}

} // namespace

std::string StampText(const char* format, const SnapshotStamp& stamp)
{
    // Room for six of the widest ints and their separators, so that no stamp is ever cut short.
    std::array<char, 96> text {};
    const int length = std::snprintf(
        text.data(), text.size(), format, stamp.year, stamp.month, stamp.day, stamp.hour, stamp.minute, stamp.second);
    const std::size_t written = length < 0 ? 0 : static_cast<std::size_t>(length);
    return std::string(text.data(), std::min(written, text.size() - 1));
}

SnapshotStamp StampOfTime(std::chrono::system_clock::time_point time)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local {};
    ::localtime_r(&seconds, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, 1};
}

std::chrono::system_clock::time_point TimeOfStamp(const SnapshotStamp& stamp)
{
    std::tm local {};
    local.tm_year = stamp.year - 1900;
    local.tm_mon = stamp.month - 1;
    local.tm_mday = stamp.day;
    local.tm_hour = stamp.hour;
    local.tm_min = stamp.minute;
    local.tm_sec = stamp.second;
    local.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

std::string StampFolderName(const SnapshotStamp& stamp)
{
    std::string name = StampText("%04d-%02d-%02d_%02d-%02d-%02d", stamp);
    if (stamp.sequence > 1)
        name.append("-").append(std::to_string(stamp.sequence));
    return name;
}

std::optional<SnapshotStamp> ParseStampFolderName(std::string_view name)
{
    SnapshotStamp stamp;
    std::string_view rest = name;
    const bool read = ReadField(rest, '-', stamp.year) && ReadField(rest, '-', stamp.month)
        && ReadField(rest, '_', stamp.day) && ReadField(rest, '-', stamp.hour) && ReadField(rest, '-', stamp.minute);
    if (!read)
        return std::nullopt;
    const bool numbered = rest.find('-') != std::string_view::npos;
    if (!ReadField(rest, numbered ? '-' : 0, stamp.second) || (numbered && !ReadField(rest, 0, stamp.sequence))
        || !IsClockTime(stamp))
        return std::nullopt;
    // Only the exact spelling counts, so that "2026-1-2_3-4-5" or "...-1" never pose as snapshots.
    if (StampFolderName(stamp) != name || (numbered && stamp.sequence < 2))
        return std::nullopt;
    return stamp;
}

} // namespace sheetlark
