// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/MountTable.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <set>
#include <system_error>
#include <utility>

namespace sheetlark {

namespace {

bool IsOctalDigit(char c)
{
    return c >= '0' && c <= '7';
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The whole text must be one decimal number: from_chars takes no sign or blank, so an empty text,
// "+1" or "12a" fail, and a value beyond unsigned's range fails instead of wrapping.
std::optional<unsigned> ParseUnsigned(std::string_view text)
{
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Every blank ends a field, so two blanks in a row give an empty field and a trailing blank gives
// an empty last field; the <= makes an empty line yield one empty field.
std::vector<std::string_view> SplitFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (start <= line.size()) {
        const std::size_t end = std::min(line.find(' ', start), line.size());
        fields.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return fields;
}

} // namespace

std::string DecodeMountText(std::string_view text)
{
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An escape needs exactly three octal digits after the backslash; a backslash followed by
        // anything else, or too near the end, is copied as it is.
        if (text[i] == '\\' && i + 3 < text.size() && IsOctalDigit(text[i + 1]) && IsOctalDigit(text[i + 2])
            && IsOctalDigit(text[i + 3])) {
            // The digits weigh 64, 8 and 1: digits 1, 2, 3 give 64 + 16 + 3 = 83.
            const int value = (text[i + 1] - '0') * 64 + (text[i + 2] - '0') * 8 + (text[i + 3] - '0');
            decoded.push_back(static_cast<char>(static_cast<unsigned char>(value)));
            i += 3;
        } else {
            decoded.push_back(text[i]);
        }
    }
    return decoded;
}

std::string DecodeLabelText(std::string_view text)
{
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a lower-case x starts an escape, and both bytes after it must be hex digits of
        // either case: "\x4a" and "\x4A" each give 4 * 16 + 10 = 74.
        if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x' && HexValue(text[i + 2]) >= 0
            && HexValue(text[i + 3]) >= 0) {
            decoded.push_back(static_cast<char>(HexValue(text[i + 2]) * 16 + HexValue(text[i + 3])));
            i += 3;
        } else {
            decoded.push_back(text[i]);
        }
    }
    return decoded;
}

std::optional<DeviceNumber> ParseDeviceNumber(std::string_view text)
{
    // Both halves must parse whole, so "8:1" gives {8, 1} while "8:", ":1" and "8:1:2" give
    // nothing.
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    const auto major = ParseUnsigned(text.substr(0, colon));
    const auto minor = ParseUnsigned(text.substr(colon + 1));
    if (!major || !minor)
        return std::nullopt;
    return DeviceNumber {*major, *minor};
}

std::string DeviceNumberText(DeviceNumber device)
{
    return std::to_string(device.major) + ':' + std::to_string(device.minor);
}

std::optional<MountLine> ParseMountLine(std::string_view line)
{
    const std::vector<std::string_view> fields = SplitFields(line);
    // Fields 0 to 5 are fixed, so the search for the lone "-" starts after them; any number of
    // optional fields may come before it.
    std::size_t separator = 6;
    while (separator < fields.size() && fields[separator] != "-")
        ++separator;
    // After "-" at least the type and the source must follow; the super options field is not
    // required.
    if (separator + 2 >= fields.size())
        return std::nullopt;
    const auto id = ParseUnsigned(fields[0]);
    const auto parent = ParseUnsigned(fields[1]);
    const auto device = ParseDeviceNumber(fields[2]);
    // fields[3], the mount's root, is not used; a text starting with '/' still starts with '/'
    // once decoded.
    if (!id || !parent || !device || !fields[4].starts_with('/'))
        return std::nullopt;
    return MountLine {*id, *parent, *device, DecodeMountText(fields[4]), std::string(fields[separator + 1]),
        DecodeMountText(fields[separator + 2])};
}

std::vector<MountLine> ParseMountTable(std::string_view text)
{
    std::vector<MountLine> lines;
    std::size_t start = 0;
    // A last line without a newline is still parsed; an empty line splits into one field and is
    // dropped like any malformed line.
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        if (auto line = ParseMountLine(text.substr(start, end - start)))
            lines.push_back(std::move(*line));
        start = end + 1;
    }
    return lines;
}

std::vector<bool> HiddenMounts(const std::vector<MountLine>& lines)
{
    const std::size_t count = lines.size();
    std::vector<bool> covered(count, false);
    std::set<std::string_view> laterMountPoints;
    // Walking from the end, a line is covered when a later line has the same mount point. The set
    // holds views into lines, which outlive it.
    for (std::size_t i = count; i-- > 0;)
        covered[i] = !laterMountPoints.insert(lines[i].mountPoint).second;
    std::map<unsigned, std::size_t> indexOfId;
    // emplace keeps the first line of an id that appears twice.
    for (std::size_t i = 0; i < count; ++i)
        indexOfId.emplace(lines[i].id, i);
    std::vector<bool> hidden(covered);
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t at = i;
        // The step limit ends a walk round a parent cycle; a line that is its own parent, or a
        // parent id missing from the table, also ends it.
        for (std::size_t steps = 0; steps < count && !hidden[i]; ++steps) {
            const auto parent = indexOfId.find(lines[at].parent);
            if (parent == indexOfId.end() || parent->second == at)
                break;
            const std::size_t up = parent->second;
            // Example: A (id 1, /), B (2, parent 1, /mnt), C (3, parent 2, /mnt/x), D (4, parent
            // 1, /mnt). D covers B; C hangs from B at another mount point, so it is hidden; D's
            // chain reaches only A, which is not covered, so D stays visible.
            hidden[i] = covered[up] && lines[at].mountPoint != lines[up].mountPoint;
            at = up;
        }
    }
    return hidden;
}

} // namespace sheetlark
