// SPDX-License-Identifier: GPL-3.0-or-later
// The window on a desk with monitors side by side (screens.json, given to Qt's offscreen platform by
// CTest): a window closed on the second one opens there again; on the third, as small as a 1280x1024
// monitor at scale 2 leaves for windows, the compare window still opens whole.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QGuiApplication>
#include <QKeySequence>
#include <QScreen>
#include <QTest>

#include "tests/app/WindowFixture.h"

namespace sheetlark::testing {
namespace {

using TwoScreensTest = WindowTest;

TEST_F(TwoScreensTest, APlaceOnTheSecondMonitorComesBackThere)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 3) << "run with QT_QPA_PLATFORM=offscreen:configfile=screens.json";
    const QRect second = screens[1]->availableGeometry();
    window->resize(420, 450);
    window->move(second.topLeft() + QPoint(30, 20));
    window->close();

    window = std::make_unique<MainWindow>(Services());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_EQ(window->pos(), second.topLeft() + QPoint(30, 20));
    EXPECT_EQ(window->size(), QSize(420, 450));
    EXPECT_EQ(window->screen(), screens[1]);
}

// Today's fault: the compare window opened at its start size wherever the system put it, with its
// Close and Copy below the bottom of a small screen.
TEST_F(TwoScreensTest, TheCompareWindowOpensOverTheMainWindowAndWholeOnASmallScreen)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 3) << "run with QT_QPA_PLATFORM=offscreen:configfile=screens.json";
    const QRect small = screens[2]->availableGeometry();
    ASSERT_EQ(small.size(), QSize(640, 512));
    window->resize(370, 400);
    window->move(small.topLeft() + QPoint(10, 10));
    window->close();
    window = std::make_unique<MainWindow>(Services());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_EQ(window->screen(), screens[2]);
    OpenAccepting(WriteEffectsFolder(temp.Path() / "ROLAND" / "BR0", SampleCardBanks(), kSampleSongName));

    WindowAction(*window, "ActionCompare").trigger();
    auto* compare = window->findChild<QWidget*>(QStringLiteral("CompareWindow"));
    ASSERT_NE(compare, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(compare));
    EXPECT_TRUE(small.contains(compare->frameGeometry())) << "on the small screen, frame and all";
    EXPECT_TRUE(compare->frameGeometry().contains(window->frameGeometry().center())) << "over the main window";
    for (const char* name : {"CopyComparison", "CloseComparison", "SwapSides", "OtherFileButton"}) {
        const auto* button = compare->findChild<QAbstractButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(button->isVisible()) << name;
        const QRect shown(button->mapToGlobal(QPoint(0, 0)), button->size());
        EXPECT_TRUE(small.contains(shown)) << name << " is off the screen";
    }
}

} // namespace
} // namespace sheetlark::testing
