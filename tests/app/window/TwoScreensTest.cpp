// SPDX-License-Identifier: GPL-3.0-or-later
// The window on a desk with two monitors side by side (two-screens.json, given to Qt's offscreen
// platform by CTest): a window closed on the second one opens there again.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include "tests/app/WindowFixture.h"

namespace sheetlark::testing {
namespace {

using TwoScreensTest = WindowTest;

TEST_F(TwoScreensTest, APlaceOnTheSecondMonitorComesBackThere)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2) << "run with QT_QPA_PLATFORM=offscreen:configfile=two-screens.json";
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

} // namespace
} // namespace sheetlark::testing
