// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for the window's start-up: Sheetlark's first screen built the plainest way, with no
// services, no settings and no card scan: a QMainWindow with the same menus, a tool bar with two
// buttons, five tabs of lists with 80, 20, 10, 10 and 10 rows, a plain-text pane holding a sheet and a
// status bar, ended by the same probe as the launcher of the real window.
//
//   plain-window           everything in the application's default font
//   plain-window --fonts   the same screen in the window's own fonts (MS Sans Serif 11 px for the
//                          controls, Courier New 13 px for the lists and 11 px for the sheet and the
//                          status bar): what showing three faces and sizes instead of one costs
#include <array>
#include <cstring>

#include <QApplication>
#include <QFont>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStatusBar>
#include <QStringList>
#include <QTabWidget>
#include <QToolBar>

#include "bench/IdleProbe.h"

namespace {

void AddMenus(QMainWindow& window)
{
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&Open..."));
    file->addMenu(QStringLiteral("Open &Recent"));
    for (const char* caption :
        {"Open &Snapshot...", "&Save Sheets As...", "&Export PDF...", "&Print...", "Print Pre&view...",
            "&Compact Layout", "&Take Snapshot", "Compare with S&napshot...", "Snapshot Cards When &Found", "E&xit"})
        file->addAction(QString::fromLatin1(caption));
    QMenu* view = window.menuBar()->addMenu(QStringLiteral("&View"));
    for (const char* caption : {"Zoom &In", "Zoom &Out", "&Normal Size"})
        view->addAction(QString::fromLatin1(caption));
    QMenu* tools = window.menuBar()->addMenu(QStringLiteral("&Tools"));
    for (const char* caption : {"&Find...", "&Compare...", "Compare with &File..."})
        tools->addAction(QString::fromLatin1(caption));
    QMenu* help = window.menuBar()->addMenu(QStringLiteral("&Help"));
    help->addAction(QStringLiteral("&Website"));
    help->addAction(QStringLiteral("&About"));
}

QFont PixelFont(const char* family, int pixels)
{
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(pixels);
    return font;
}

QString Sheet()
{
    QStringList lines {QStringLiteral("Patch: GT 001  CLEAN"), QStringLiteral("Song: SONG"),
        QStringLiteral("Folder: BR0"), QStringLiteral("Algorithm: COSM GT AMP")};
    for (int line = 0; line < 40; ++line)
        lines << QStringLiteral("Parameter %1: %2").arg(line + 1).arg(line * 3);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

int main(int argc, char** argv)
{
    const bool ownFonts = argc > 1 && std::strcmp(argv[1], "--fonts") == 0;
    QApplication application(argc, argv);
    QMainWindow window;
    // The size the window starts at: 670 high, and as wide as the lists' 164 pixels and a snapshot's
    // Folder line in the sheet's font (450 with this machine's Liberation Mono), so that both paint
    // and flush the same number of pixels.
    window.resize(450, 670);
    if (ownFonts)
        window.setFont(PixelFont("MS Sans Serif", 11));
    AddMenus(window);
    auto* toolBar = window.addToolBar(QStringLiteral("Tools"));
    toolBar->addAction(QStringLiteral("Open"));
    toolBar->addAction(QStringLiteral("Copy"));

    auto* splitter = new QSplitter(Qt::Vertical, &window);
    auto* tabs = new QTabWidget(splitter);
    constexpr std::array kBanks {
        std::pair {"GT", 80}, std::pair {"MC", 20}, std::pair {"LN", 10}, std::pair {"EX", 10}, std::pair {"MTK", 10}};
    for (const auto& [caption, rows] : kBanks) {
        auto* list = new QListWidget(tabs);
        if (ownFonts)
            list->setFont(PixelFont("Courier New", 13));
        for (int row = 1; row <= rows; ++row)
            list->addItem(QStringLiteral("%1  PATCH %2").arg(row, 3, 10, QLatin1Char('0')).arg(row));
        tabs->addTab(list, QString::fromLatin1(caption));
    }
    auto* pane = new QPlainTextEdit(splitter);
    pane->setReadOnly(true);
    if (ownFonts) {
        pane->setFont(PixelFont("Courier New", 11));
        window.statusBar()->setFont(PixelFont("Courier New", 11));
    }
    pane->setPlainText(Sheet());
    window.setCentralWidget(splitter);
    window.statusBar()->showMessage(QStringLiteral("No card found"));

    sheetlark::bench::ExitWhenShownAndIdle(window);
    window.show();
    return QApplication::exec();
}
