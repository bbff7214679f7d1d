/*
 * Checks that EscapedName turns control bytes, DEL and backslash into printable backslash escapes,
 * so a name printed to a terminal cannot act on it, while blanks and bytes from 0x80 up pass
 * through unchanged.
 */
#include "sheets/EscapedName.h"

#include <gtest/gtest.h>

namespace sheetlark {
namespace {

TEST(EscapedNameTest, ControlBytesCannotReachTheTerminal)
{
    const struct {
        std::string_view name;
        std::string_view shown;
    } cases[] = {
        {"/media/u/MICRO BR/Effects3.br1", "/media/u/MICRO BR/Effects3.br1"}, // blanks stay
        {"caf\xc3\xa9/\xe2\x80\xa8", "caf\xc3\xa9/\xe2\x80\xa8"}, // bytes from 0x80 on stay
        {"\x1b[2J\x1b]0;title\x07", "\\033[2J\\033]0;title\\a"},
        {"a\nb\rc\td\ve\ff\bg", "a\\nb\\rc\\td\\ve\\ff\\bg"},
        {"back\\slash", "back\\\\slash"},
        {std::string_view("\x00\x01\x1f\x7f", 4), "\\000\\001\\037\\177"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EscapedName(c.name), c.shown) << c.shown;
}

} // namespace
} // namespace sheetlark
