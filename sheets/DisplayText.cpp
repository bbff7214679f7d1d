// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/DisplayText.h"

#include <array>
#include <cstdint>

namespace sheetlark {

namespace {

constexpr char32_t kReplacement = U'\uFFFD';

// Windows-1252 for 0x80 to 0x9F; the five bytes the code page leaves unassigned map to U+FFFD.
constexpr std::array<char32_t, 32> kWindows1252High = {
    U'\u20AC',
    kReplacement,
    U'\u201A',
    U'\u0192',
    U'\u201E',
    U'\u2026',
    U'\u2020',
    U'\u2021',
    U'\u02C6',
    U'\u2030',
    U'\u0160',
    U'\u2039',
    U'\u0152',
    kReplacement,
    U'\u017D',
    kReplacement,
    kReplacement,
    U'\u2018',
    U'\u2019',
    U'\u201C',
    U'\u201D',
    U'\u2022',
    U'\u2013',
    U'\u2014',
    U'\u02DC',
    U'\u2122',
    U'\u0161',
    U'\u203A',
    U'\u0153',
    kReplacement,
    U'\u017E',
    U'\u0178',
};

bool IsControl(char32_t c)
{
    return c < 0x20 || c == 0x7F;
}

// What a folder name must not bring into a line besides the C0 controls: the C1 controls, among them
// NEL (U+0085), and the line and paragraph separators, which text widgets show as line breaks.
bool BreaksOrControlsLine(char32_t c)
{
    return IsControl(c) || (c >= 0x80 && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

char32_t Windows1252CodePoint(std::uint8_t byte)
{
    if (IsControl(byte))
        return kReplacement;
    if (byte >= 0x80 && byte <= 0x9F)
        return kWindows1252High[static_cast<std::size_t>(byte - 0x80)];
    return byte;
}

void AppendUtf8(std::string& out, char32_t c)
{
    const auto byte = [](char32_t bits) { return static_cast<char>(static_cast<std::uint8_t>(bits)); };
    if (c < 0x80) {
        out += byte(c);
    } else if (c < 0x800) {
        out += byte(0xC0 | (c >> 6));
        out += byte(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += byte(0xE0 | (c >> 12));
        out += byte(0x80 | ((c >> 6) & 0x3F));
        out += byte(0x80 | (c & 0x3F));
    } else {
        out += byte(0xF0 | (c >> 18));
        out += byte(0x80 | ((c >> 12) & 0x3F));
        out += byte(0x80 | ((c >> 6) & 0x3F));
        out += byte(0x80 | (c & 0x3F));
    }
}

struct Decoded {
    char32_t codePoint = kReplacement;
    std::size_t length = 1; // bytes taken; an invalid sequence takes one byte
};

bool IsContinuation(std::uint8_t byte)
{
    return (byte & 0xC0) == 0x80;
}

struct LeadByte {
    std::size_t length = 0; // 0: not the first byte of a sequence
    char32_t bits = 0; // the code point bits it carries
    char32_t minimum = 0; // the smallest code point a sequence of this length may encode
};

LeadByte ClassifyLead(std::uint8_t lead)
{
    if ((lead & 0xE0) == 0xC0)
        return {2, lead & 0x1Fu, 0x80};
    if ((lead & 0xF0) == 0xE0)
        return {3, lead & 0x0Fu, 0x800};
    if ((lead & 0xF8) == 0xF0)
        return {4, lead & 0x07u, 0x10000};
    return {};
}

// One UTF-8 sequence at the start of bytes, checked as RFC 3629 requires: no overlong forms, no
// surrogates, nothing above U+10FFFF.
Decoded DecodeUtf8(std::string_view bytes)
{
    const auto first = static_cast<std::uint8_t>(bytes[0]);
    if (first < 0x80)
        return {first, 1};
    const LeadByte lead = ClassifyLead(first);
    if (lead.length == 0 || bytes.size() < lead.length)
        return {};
    char32_t c = lead.bits;
    for (std::size_t i = 1; i < lead.length; ++i) {
        const auto next = static_cast<std::uint8_t>(bytes[i]);
        if (!IsContinuation(next))
            return {};
        c = (c << 6) | (next & 0x3Fu);
    }
    if (c < lead.minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return {};
    return {c, lead.length};
}

} // namespace

std::string DisplayText(std::string_view recorderText)
{
    std::string text;
    text.reserve(recorderText.size());
    for (const char ch : recorderText) {
        const auto byte = static_cast<std::uint8_t>(ch);
        if (byte == 0)
            break;
        AppendUtf8(text, Windows1252CodePoint(byte));
    }
    return text;
}

std::string FileSystemText(std::string_view fileSystemName)
{
    std::string text;
    text.reserve(fileSystemName.size());
    while (!fileSystemName.empty()) {
        const Decoded decoded = DecodeUtf8(fileSystemName);
        AppendUtf8(text, BreaksOrControlsLine(decoded.codePoint) ? kReplacement : decoded.codePoint);
        fileSystemName.remove_prefix(decoded.length);
    }
    return text;
}

} // namespace sheetlark
