#pragma once

#include <QMainWindow>

#include "app/CardLocator.h"
#include "app/CardSnapshotSetting.h"
#include "app/EffectsDocument.h"
#include "app/SnapshotService.h"

namespace sheetlark {

class OpenDialog;
class PatchBrowser;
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
// open dialog in the card's folder. After that, lookForNewCard() (run when the mount table changes)
// treats a card that appears the same way while no file is open, and announces it otherwise.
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
    void takeSnapshot();
    // The Open command in the snapshot store, at the snapshots of the open file's card when it has any.
    void openSnapshot();
    void compareWithSnapshot();
    // Run when the mount table changed: a card that was not there at the last scan opens the dialog
    // in its folder when no file is open and no dialog is up, and is announced in the status bar
    // while a file is open.
    void lookForNewCard();

signals:
    // The open file and the newest snapshot kept under its name (empty when there is none), to be
    // shown side by side in the file comparison.
    void fileComparisonRequested(const QString& effectsFile, const QString& snapshotFile);

protected:
    bool event(QEvent* event) override;

private:
    void openCardOnFirstActivation();
    void openDialogInCard(const FoundCard& card);
    void snapshotFoundCard(const FoundCard& card);
    void snapshotEffectsFile(const std::string& effectsFile);
    void rememberCardSnapshots(bool enabled);
    void runOpenDialog();
    void loadAcceptedFile(const QString& fileName);
    void connectCommands();

    CardLocator m_cards;
    OpenDialog& m_openDialog;
    UrlOpener& m_urlOpener;
    EffectsDocument m_document;
    bool m_activatedBefore = false;
    bool m_dialogShowing = false;
    CardSnapshotSetting m_cardSnapshots;

    WindowCommands* m_commands;
    PatchBrowser* m_browser;
    SheetPane* m_pane;
    SimpleStatusBar* m_statusBar;
    SnapshotService* m_snapshots = new SnapshotService(this);
};

} // namespace sheetlark
