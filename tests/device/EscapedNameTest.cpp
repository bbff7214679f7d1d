// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/EscapedName.h"

#include <gtest/gtest.h>

namespace sheetlark {
namespace {

TEST(EscapedNameTest, NothingThatCouldMoveTheCursorOrForgeALineReachesTheTerminal)
{
    const struct {
        std::string_view name;
        std::string_view shown;
    } cases[] = {
        {"/media/u/MICRO BR/Effects3.br1", "/media/u/MICRO BR/Effects3.br1"}, // blanks stay
        {"caf\xc3\xa9/Gr\xc3\xbcn", "caf\xc3\xa9/Gr\xc3\xbcn"}, // valid UTF-8 letters stay
        {"\x1b[2J\x1b]0;title\x07", "\\033[2J\\033]0;title\\a"},
        {"a\nb\rc\td\ve\ff\bg", "a\\nb\\rc\\td\\ve\\ff\\bg"},
        {"back\\slash", "back\\\\slash"},
        {std::string_view("\x00\x01\x1f\x7f", 4), "\\000\\001\\037\\177"},
        {"next\xc2\x85line", "next\\302\\205line"}, // C1 control NEL
        {"csi\xc2\x9b", "csi\\302\\233"}, // C1 control CSI
        {"sep\xe2\x80\xa8", "sep\\342\\200\\250"}, // line separator
        {"bad\xff", "bad\\377"},
        {"raw csi\x9b", "raw csi\\233"}, // a lone 8-bit CSI byte
        {"cut\xc3", "cut\\303"},
        {"over\xc0\xaf", "over\\300\\257"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EscapedName(c.name), c.shown) << c.shown;
}

} // namespace
} // namespace sheetlark
