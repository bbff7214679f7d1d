// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/SnapshotInfo.h"

#include <charconv>
#include <cstdio>
#include <ctime>
#include <system_error>

#include "device/EscapedName.h"
#include "device/RegularFile.h"

namespace sheetlark {

namespace {

constexpr std::string_view kTakenKey = "taken-utc";
constexpr std::string_view kCardFolderKey = "card-folder";
constexpr std::string_view kCardKey = "card";
constexpr std::string_view kVolumeSerialKey = "volume-serial";
constexpr std::string_view kCardPathKey = "card-path";

void AddLine(std::string& text, std::string_view key, const std::string& value)
{
    if (!value.empty())
        text.append(key).append("=").append(value).append("\n");
}

// Reads exactly `digits` decimal digits, then the character after (unless it is 0), from the front of
// text; false when they are not there.
bool TakeField(std::string_view& text, std::size_t digits, char after, int& value)
{
    if (text.size() < digits + (after != 0 ? 1 : 0))
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + digits, value);
    if (error != std::errc() || end != text.data() + digits || (after != 0 && text[digits] != after))
        return false;
    text.remove_prefix(digits + (after != 0 ? 1 : 0));
    return true;
}

} // namespace

std::string UtcText(std::chrono::system_clock::time_point time)
{
    const auto seconds = std::chrono::floor<std::chrono::seconds>(time);
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(time - seconds).count();
    const std::time_t whole = std::chrono::system_clock::to_time_t(seconds);
    std::tm utc {};
    ::gmtime_r(&whole, &utc);
    char text[64];
    const int length = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
        utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return std::string(text, static_cast<std::size_t>(length < 0 ? 0 : length));
}

std::optional<std::chrono::system_clock::time_point> ParseUtcText(std::string_view text)
{
    std::tm utc {};
    int millis = 0;
    const bool read = TakeField(text, 4, '-', utc.tm_year) && TakeField(text, 2, '-', utc.tm_mon)
        && TakeField(text, 2, 'T', utc.tm_mday) && TakeField(text, 2, ':', utc.tm_hour)
        && TakeField(text, 2, ':', utc.tm_min) && TakeField(text, 2, 0, utc.tm_sec);
    if (!read || utc.tm_mon < 1 || utc.tm_mon > 12 || utc.tm_mday < 1 || utc.tm_mday > 31 || utc.tm_hour > 23
        || utc.tm_min > 59 || utc.tm_sec > 60)
        return std::nullopt;
    if (text.starts_with('.')) {
        text.remove_prefix(1);
        if (!TakeField(text, 3, 0, millis))
            return std::nullopt;
    }
    if (text != "Z")
        return std::nullopt;
    // std::tm counts years from 1900 and months from 0.
    utc.tm_year -= 1900;
    utc.tm_mon -= 1;
    return std::chrono::system_clock::from_time_t(::timegm(&utc)) + std::chrono::milliseconds(millis);
}

std::string SnapshotInfoText(const SnapshotInfo& info)
{
    std::string text = std::string(kTakenKey) + "=" + UtcText(info.takenUtc) + "\n" + std::string(kCardFolderKey) + "="
        + EscapedName(info.cardFolder) + "\n";
    // The key is a folder's name of the store, which holds no control character, and must read back
    // exactly; the others are for people.
    AddLine(text, kCardKey, info.card.key);
    AddLine(text, kVolumeSerialKey, EscapedName(info.card.volumeSerial));
    AddLine(text, kCardPathKey, EscapedName(info.card.cardPath));
    return text;
}

std::optional<SnapshotInfo> ParseSnapshotInfo(std::string_view text)
{
    SnapshotInfo info;
    bool taken = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            continue;
        const std::string_view key = line.substr(0, equals);
        const std::string_view value = line.substr(equals + 1);
        if (key == kTakenKey) {
            const auto time = ParseUtcText(value);
            if (!time)
                return std::nullopt;
            info.takenUtc = *time;
            taken = true;
        } else if (key == kCardFolderKey) {
            info.cardFolder = std::string(value);
        } else if (key == kCardKey) {
            info.card.key = std::string(value);
        } else if (key == kVolumeSerialKey) {
            info.card.volumeSerial = std::string(value);
        } else if (key == kCardPathKey) {
            info.card.cardPath = std::string(value);
        }
    }
    return taken ? std::optional<SnapshotInfo>(info) : std::nullopt;
}

std::optional<SnapshotInfo> ReadSnapshotInfo(const std::filesystem::path& snapshotFolder)
{
    const WholeFile text = ReadWholeRegularFile((snapshotFolder / kSnapshotInfoFileName).string());
    if (text.error != 0)
        return std::nullopt;
    return ParseSnapshotInfo(std::string_view(reinterpret_cast<const char*>(text.bytes.data()), text.bytes.size()));
}

std::string CardFolderName(const std::string& effectsFile)
{
    std::filesystem::path folder = std::filesystem::path(effectsFile).lexically_normal().parent_path();
    if (folder.empty() || folder.filename().empty() || folder.filename() == "." || folder.filename() == "..") {
        std::error_code error;
        folder = std::filesystem::absolute(folder.empty() ? "." : folder, error).lexically_normal();
        if (error)
            return {};
        if (folder.filename().empty())
            folder = folder.parent_path();
    }
    return folder.filename().string();
}

} // namespace sheetlark
