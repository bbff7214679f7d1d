// SPDX-License-Identifier: GPL-3.0-or-later
// GoogleTest inside the window's application object, on Qt's offscreen platform unless the caller
// chose another. Exceptions that reach the application's display are recorded, not shown. The
// window's settings and snapshots go to the run's own home folder (tests/support/TestHome.h).
#include <gtest/gtest.h>

#include <QtGlobal>

#include "app/platform/Application.h"
#include "tests/app/WindowDoubles.h"

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    sheetlark::Application application(
        argc, argv, [](const QString& message) { sheetlark::testing::ReportedExceptions().push_back(message); });
    sheetlark::Application::setApplicationName(QStringLiteral("Sheetlark"));
    return RUN_ALL_TESTS();
}
