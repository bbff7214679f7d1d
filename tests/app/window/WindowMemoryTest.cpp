// SPDX-License-Identifier: GPL-3.0-or-later
// What the window keeps in its settings from one run to the next.
#include <filesystem>

#include <gtest/gtest.h>

#include <QScreen>
#include <QTest>

#include "app/platform/Settings.h"
#include "app/window/PatchListBox.h"
#include "tests/app/WindowFixture.h"

namespace sheetlark::testing {
namespace {

namespace fs = std::filesystem;

class WindowMemoryTest : public WindowTest {
protected:
    // The user closes the window and starts the program again.
    void Restart()
    {
        window->close();
        window = std::make_unique<MainWindow>(Services());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    std::array<int, 5> SelectedRows() const
    {
        std::array<int, 5> rows {};
        for (int bank = 0; bank < 5; ++bank)
            rows[static_cast<std::size_t>(bank)] = List(bank).selectedRow();
        return rows;
    }
};

TEST_F(WindowMemoryTest, SizeAndPlaceComeBackWhereTheyFitTheScreen)
{
    const QRect screen = window->screen()->availableGeometry();
    ASSERT_GE(screen.width(), 500);
    ASSERT_GE(screen.height(), 520);
    window->resize(420, 450);
    window->move(screen.topLeft() + QPoint(30, 20));
    Restart();
    EXPECT_EQ(window->size(), QSize(420, 450));
    EXPECT_EQ(window->pos(), screen.topLeft() + QPoint(30, 20));

    // Off the screen (a monitor that is gone): the start size in the middle of the screen.
    window->move(screen.topLeft() + QPoint(screen.width() - 100, 20));
    Restart();
    const MainWindow fresh(Services());
    EXPECT_EQ(window->size(), fresh.size());
    EXPECT_NEAR(window->geometry().center().x(), screen.center().x(), 2);
}

TEST_F(WindowMemoryTest, EachBanksSelectedPatchComesBackWithTheSameFileOnly)
{
    const fs::path file = WriteEffectsFolder(temp.Path() / "BR0", SampleCardBanks(), kSampleSongName);
    OpenAccepting(file);
    ClickRow(List(kGT), 4);
    ClickTab(kMC);
    ClickRow(List(kMC), 2);
    ClickTab(kMTK);
    ClickRow(List(kMTK), 9);
    Restart();

    OpenAccepting(file);
    EXPECT_EQ(SelectedRows(), (std::array<int, 5> {4, 2, 0, 0, 9}));
    EXPECT_EQ(Tabs().currentIndex(), kGT) << "the file opens on its GT tab as always";
    EXPECT_EQ(Pane(), ExpectedSheet(SampleCardBanks(), kGT, 5, file, kSampleSongName));

    const fs::path other = WriteEffectsFolder(temp.Path() / "BR1", SampleCardBanks(), kSampleSongName);
    OpenAccepting(other);
    EXPECT_EQ(SelectedRows(), (std::array<int, 5> {}));
    ClickRow(List(kGT), 7);
    Restart();
    OpenAccepting(other);
    EXPECT_EQ(SelectedRows(), (std::array<int, 5> {7, 0, 0, 0, 0}));
    OpenAccepting(file);
    EXPECT_EQ(SelectedRows(), (std::array<int, 5> {})) << "only the last file's patches are kept";
}

} // namespace
} // namespace sheetlark::testing
