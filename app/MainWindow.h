#pragma once

#include <QMainWindow>

#include "app/CardLocator.h"
#include "app/EffectsDocument.h"

namespace sheetlark {

class OpenDialog;
class PatchBrowser;
class SheetOutput;
class SheetPane;
class SimpleStatusBar;
class UrlOpener;
class WindowCommands;

// The main window: it composes the patch browser, the sheet pane, the commands and the status bar,
// and carries out the file commands. It reaches the system only through the services it is given,
// which must outlive it:
//   drives      the card scan and the volume probe (LinuxDrives in the program, stand-ins in tests);
//   openDialog  the open-file dialog (FileOpenDialog in the program, a responder in tests);
//   urlOpener   the browser for the manual (DesktopUrlOpener in the program).
// The first time the window becomes active it looks for a card, and when it finds one it opens the
// open dialog in the card's folder.
class MainWindow final : public QMainWindow {
    Q_OBJECT

public:
    MainWindow(DriveServices& drives, OpenDialog& openDialog, UrlOpener& urlOpener, QWidget* parent = nullptr);
    ~MainWindow() override;

public slots:
    // The Open command: the dialog, starting in the card's folder when a card is found, then the file.
    void openEffectsFile();
    void showChosenPatch();
    void restoreStartSize();
    void openManual();
    void showAbout();

protected:
    bool event(QEvent* event) override;

private:
    void openCardOnFirstActivation();
    void runOpenDialog();
    void loadAcceptedFile(const QString& fileName);
    void connectCommands();

    CardLocator m_cards;
    OpenDialog& m_openDialog;
    UrlOpener& m_urlOpener;
    EffectsDocument m_document;
    bool m_activatedBefore = false;

    WindowCommands* m_commands;
    PatchBrowser* m_browser;
    SheetPane* m_pane;
    SimpleStatusBar* m_statusBar;
    SheetOutput* m_output;
};

} // namespace sheetlark
