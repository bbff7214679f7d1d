// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/DisplayText.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <optional>
#include <string>
#include <string_view>

namespace sheetlark {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// glibc's iconv, an independent reading of the same code page and of UTF-8.
std::optional<std::string> Convert(const char* to, const char* from, std::string_view in)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    std::string input(in);
    std::string output(4 * input.size() + 4, '\0');
    char* inPtr = input.data();
    char* outPtr = output.data();
    std::size_t inLeft = input.size();
    std::size_t outLeft = output.size();
    const std::size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (result == static_cast<std::size_t>(-1))
        return std::nullopt;
    output.resize(output.size() - outLeft);
    return output;
}

bool IsValidUtf8(std::string_view text)
{
    return Convert("UTF-32LE", "UTF-8", text).has_value();
}

std::string Byte(int b)
{
    return std::string(1, static_cast<char>(b));
}

TEST(DisplayText, EveryByteClass)
{
    struct Case {
        const char* catches;
        std::string in;
        std::string expected;
    };
    const Case cases[] = {
        {"printable ASCII is unchanged", "CLEAN ~!", "CLEAN ~!"},
        {"0xA0 is the no-break space", Byte(0xA0), "\xC2\xA0"},
        {"0xE9 is e acute", Byte(0xE9), "\xC3\xA9"},
        {"0xFF is y diaeresis", Byte(0xFF), "\xC3\xBF"},
        {"0x80 is the euro sign", Byte(0x80), "\xE2\x82\xAC"},
        {"0x9F is Y diaeresis", Byte(0x9F), "\xC5\xB8"},
        {"0x81 is unassigned", Byte(0x81), std::string(kReplacement)},
        {"0x8D is unassigned", Byte(0x8D), std::string(kReplacement)},
        {"0x8F is unassigned", Byte(0x8F), std::string(kReplacement)},
        {"0x90 is unassigned", Byte(0x90), std::string(kReplacement)},
        {"0x9D is unassigned", Byte(0x9D), std::string(kReplacement)},
        {"a line feed cannot break the line", "A\nB", "A" + std::string(kReplacement) + "B"},
        {"a carriage return cannot break the line", Byte(0x0D), std::string(kReplacement)},
        {"0x01", Byte(0x01), std::string(kReplacement)},
        {"0x1F", Byte(0x1F), std::string(kReplacement)},
        {"DEL", Byte(0x7F), std::string(kReplacement)},
        {"a zero character ends the text", std::string("AB\0CD", 5), "AB"},
        {"a leading zero character gives no text", std::string("\0CD", 3), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.catches);
        EXPECT_EQ(DisplayText(c.in), c.expected);
    }
}

TEST(DisplayText, PrintableBytesAgreeWithTheCodePage)
{
    for (int b = 0x20; b <= 0xFF; ++b) {
        if (b == 0x7F || b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D)
            continue;
        const auto expected = Convert("UTF-8", "WINDOWS-1252", Byte(b));
        ASSERT_TRUE(expected.has_value()) << "iconv has no WINDOWS-1252 character for " << b;
        EXPECT_EQ(DisplayText(Byte(b)), *expected) << "byte " << b;
    }
}

TEST(DisplayText, AnyNameGivesValidUtf8)
{
    std::string all;
    for (int b = 1; b <= 0xFF; ++b)
        all += Byte(b);
    EXPECT_TRUE(IsValidUtf8(DisplayText(all)));
}

TEST(FileSystemText, KeepsValidUtf8AndReplacesTheRest)
{
    const std::string r(kReplacement);
    struct Case {
        const char* catches;
        std::string in;
        std::string expected;
    };
    const Case cases[] = {
        {"ASCII", "BR0", "BR0"},
        {"two-byte character",
            "Ma\xC3\xB1"
            "ana",
            "Ma\xC3\xB1"
            "ana"},
        {"four-byte character", "\xF0\x9F\x8E\xB8", "\xF0\x9F\x8E\xB8"},
        {"a Latin-1 name from an old card", "caf\xE9", "caf" + r},
        {"a stray continuation byte",
            "\x80"
            "A",
            r + "A"},
        {"a sequence cut by the end of the name", "A\xC3", "A" + r},
        {"a sequence cut by another character",
            "\xE2\x82"
            "A",
            r + r + "A"},
        {"an overlong slash", "\xC0\xAF", r + r},
        {"a surrogate", "\xED\xA0\x80", r + r + r},
        {"above U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r},
        {"a line feed cannot forge a line", "BR0\nSong: X", "BR0" + r + "Song: X"},
        {"DEL", "\x7F", r},
        {"NEL, a C1 control that ends a line", "BR0\xC2\x85Song: X", "BR0" + r + "Song: X"},
        {"the last C1 control", "\xC2\x9F", r},
        {"the first character after the C1 controls is kept", "\xC2\xA0", "\xC2\xA0"},
        {"a line separator cannot forge a line", "BR0\xE2\x80\xA8Song: X", "BR0" + r + "Song: X"},
        {"a paragraph separator cannot forge a line", "\xE2\x80\xA9", r},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.catches);
        const std::string text = FileSystemText(c.in);
        EXPECT_EQ(text, c.expected);
        EXPECT_TRUE(IsValidUtf8(text));
    }
}

} // namespace
} // namespace sheetlark
