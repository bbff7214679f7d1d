// SPDX-License-Identifier: GPL-3.0-or-later
// GoogleTest inside the window's application object, on Qt's offscreen platform unless the caller
// chose another. Exceptions that reach the application's display are recorded, not shown. The
// window's settings and snapshots go to a temporary folder of this run, never to the user's.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include "tests/support/Fixtures.h"

#include "app/platform/Application.h"
#include "tests/app/WindowDoubles.h"

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The window's settings go to a folder of the run's own, never to the user's.
    const QTemporaryDir configHome;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome.path()));
    ::testing::InitGoogleTest(&argc, argv);
    const sheetlark::testing::TempDir home;
    qputenv("XDG_CONFIG_HOME", QByteArray((home.Path() / "config").c_str()));
    qputenv("SHEETLARK_SNAPSHOTS", QByteArray((home.Path() / "snapshots").c_str()));
    sheetlark::Application application(
        argc, argv, [](const QString& message) { sheetlark::testing::ReportedExceptions().push_back(message); });
    sheetlark::Application::setApplicationName(QStringLiteral("Sheetlark"));
    return RUN_ALL_TESTS();
}
