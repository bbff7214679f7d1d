// SPDX-License-Identifier: GPL-3.0-or-later
// The window program in Qt's Fusion style with a fixed light or dark palette, for looking at the
// window's colours under a bare X server where no desktop theme is there to choose them:
//   SHEETLARK_SHOT_PALETTE=dark|light shot_window [FILE]
// With SHEETLARK_SHOT_A11Y_TREE=PATH it also writes the window's accessibility tree to PATH once the
// window has been up for two seconds, and again every two seconds while it runs.
#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>

#include "app/window/MainWindow.h"
#include "app/window/StartUp.h"
#include "tests/app/AccessibleTree.h"

namespace {

QPalette DarkPalette()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(53, 53, 53));
    dark.setColor(QPalette::WindowText, QColor(252, 252, 252));
    dark.setColor(QPalette::Base, QColor(36, 36, 36));
    dark.setColor(QPalette::AlternateBase, QColor(53, 53, 53));
    dark.setColor(QPalette::ToolTipBase, QColor(53, 53, 53));
    dark.setColor(QPalette::ToolTipText, QColor(252, 252, 252));
    dark.setColor(QPalette::Text, QColor(252, 252, 252));
    dark.setColor(QPalette::Button, QColor(53, 53, 53));
    dark.setColor(QPalette::ButtonText, QColor(252, 252, 252));
    dark.setColor(QPalette::Mid, QColor(40, 40, 40));
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, QColor(252, 252, 252));
    dark.setColor(QPalette::Link, QColor(42, 130, 218));
    return dark;
}

} // namespace

int main(int argc, char** argv)
{
    return sheetlark::RunWindowProgram(argc, argv, [](sheetlark::MainWindow& window) {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        const bool dark = qgetenv("SHEETLARK_SHOT_PALETTE") == "dark";
        QApplication::setPalette(dark ? DarkPalette() : QApplication::style()->standardPalette());
        const QString treeFile = qEnvironmentVariable("SHEETLARK_SHOT_A11Y_TREE");
        if (treeFile.isEmpty())
            return;
        auto* timer = new QTimer(&window);
        timer->setInterval(2000);
        QObject::connect(timer, &QTimer::timeout, &window, [&window, treeFile] {
            QFile out(treeFile);
            if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
                out.write(sheetlark::testing::AccessibleTree(window).toUtf8());
        });
        timer->start();
    });
}
