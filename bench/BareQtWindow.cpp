// SPDX-License-Identifier: GPL-3.0-or-later
// The reference for the window's start-up: the least a Qt Widgets program does to show a main window
// of the same size, ended by the same probe as the launcher of the real window.
//
//   bare-qt-window          an empty QMainWindow: it draws no text, so Qt never starts its font system
//   bare-qt-window --text   the same window with one label as its central widget: the least a window
//                           that shows any text pays (fontconfig, a font, text shaping, glyphs)
#include <cstring>

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include "bench/IdleProbe.h"

int main(int argc, char** argv)
{
    const bool withText = argc > 1 && std::strcmp(argv[1], "--text") == 0;
    QApplication application(argc, argv);
    QMainWindow window;
    window.resize(370, 670);
    if (withText)
        window.setCentralWidget(new QLabel(QStringLiteral("Sheetlark"), &window));
    sheetlark::bench::ExitWhenShownAndIdle(window);
    window.show();
    return QApplication::exec();
}
