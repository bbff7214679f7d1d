// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/CardFiles.h"

#include <gtest/gtest.h>

#include "tests/support/Fixtures.h"

namespace sheetlark {
namespace {

TEST(FindEffectsFile, ExactNameFirstThenAnyLetterCaseInNameOrder)
{
    testing::TempDir dir;
    const std::string folder = dir.Path().string();
    EXPECT_EQ(FindEffectsFile(folder), std::nullopt);
    testing::WriteFile(dir.Path() / "effects3.br1", {1});
    testing::WriteFile(dir.Path() / "EFFECTS3.BR1", {1});
    EXPECT_EQ(FindEffectsFile(folder), folder + "/EFFECTS3.BR1");
    testing::WriteFile(dir.Path() / "Effects3.br1", {1});
    EXPECT_EQ(FindEffectsFile(folder + "/"), folder + "/Effects3.br1");
    EXPECT_EQ(FindEffectsFile(folder + "/missing"), std::nullopt);
}

// ROLAND/BR0 is appended with exactly one slash between, whether or not the mount point ends in
// one; the root alone gives /ROLAND/BR0.
TEST(CardFolderOf, OneSlashBetweenTheMountPointAndTheFolder)
{
    EXPECT_EQ(CardFolderOf("/media/u/MICRO_BR"), "/media/u/MICRO_BR/ROLAND/BR0");
    EXPECT_EQ(CardFolderOf("/media/u/MICRO_BR/"), "/media/u/MICRO_BR/ROLAND/BR0");
    EXPECT_EQ(CardFolderOf("/"), "/ROLAND/BR0");
}

} // namespace
} // namespace sheetlark
