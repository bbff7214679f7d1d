// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <memory>

#include <QMainWindow>

#include "app/cards/CardLocator.h"
#include "app/window/SheetPane.h"
#include "sheets/EffectsDocument.h"

namespace sheetlark {

class CardArrivals;
struct CardChanges;
class CompareWindow;
class FileChangeBar;
class FindBar;
class HistoryPanel;
class MessageBar;
class OpenDialog;
class PatchBrowser;
class RecentFiles;
class Settings;
class SheetOutput;
class SheetPane;
struct SheetsOrigin;
class SimpleStatusBar;
class SnapshotCommands;
class UrlOpener;
class WindowCommands;
struct ShownVersion;
struct WindowServices;

// The start size and the size the status bar's double click restores: the size wished, made to fit
// into the screen's available area.
QSize FittedStartSize(const QRect& available, QSize wished);

// The main window: it composes the patch browser, the sheet pane, the commands and the status bar,
// and carries out the file commands. It reaches the system only through the services it is given
// (WindowServices: the real ones in the program, stand-ins in tests), which must outlive it.
// The first time the window becomes active it looks for a card, and when it finds one it opens the
// open dialog in the card's folder, unless a file was opened before (from the command line). After
// that, cardArrivals() treats a card that appears the same way while no file is open, and announces
// it otherwise.
class MainWindow final : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(const WindowServices& services, QWidget* parent = nullptr);
    ~MainWindow() override;

    // What the window does about a card found at start or when the mount table changed (MountWatch
    // reaches it directly): a card that was not there at the last scan opens the dialog in its folder
    // when no file is open and no dialog is up, and is announced in the status bar while a file is open.
    CardArrivals& cardArrivals() { return *m_cardArrivals; }

public slots:
    // The Open command: the dialog, starting in the card's folder when a card is found, else in the
    // folder of the last file, then the file.
    void openEffectsFile();
    // Opens a file as the Open command opens the file the user accepted. The answer is what went
    // wrong as standard error words it ("cannot open ...", "warning: ... holds 1000 bytes; ..."), else
    // empty; the message bar says it in a sentence.
    QString openFile(const QString& fileName);
    // As openFile, for a name kept as the bytes the system gave (the command line, a drop), which
    // need not be UTF-8; it is shown with U+FFFD where it is not.
    QString openNativeFile(const std::string& fileName);

signals:
    // Another file is shown: everything that shows the document or acts on it follows.
    void documentChanged();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void showChosenPatch();
    void restoreStartSize();
    void openManual();
    void showAbout();
    void copyFocused();
    void copyShownSheet();
    void openFindBar();
    void comparePatches();
    void compareWithFile();
    void compareWithSnapshot(const QString& snapshotFile);
    void showCardChanges(const CardChanges& changes);
    void compareCardWithSnapshot(const CardChanges& changes);
    // Which commands the shown document allows.
    void updateActionState();
    SheetsOrigin sheetsOrigin() const;
    void runOpenDialog(const QString& folder);
    void reloadFile();
    void restoreWindowPlace();
    void confirmSavedFile(const QString& path);
    void rememberChosenPatches();
    QString showOpenedFile(const QString& fileName, std::uint64_t fileSize);
    void showTitle();
    bool isOnAnsweringVolume(const QString& fileName);
    void connectCommands();
    void showPatch(PatchPosition position);
    void choosePatch(PatchPosition position);
    void showFoundPatch(PatchPosition position, TextMark match);
    CompareWindow& compareWindow();
    void setHistoryShown(bool shown);
    void refreshHistory();
    void showVersion(const ShownVersion& version);
    void showPresent(PatchPosition position, const std::optional<PatchRecord>& before);

    CardLocator m_cards;
    OpenDialog& m_openDialog;
    UrlOpener& m_urlOpener;
    std::filesystem::path m_snapshotRoot;
    std::unique_ptr<Settings> m_settings;
    EffectsDocument m_document;
    QSize m_startSize;
    bool m_activatedBefore = false;
    bool m_dialogShowing = false;

    WindowCommands* m_commands;
    PatchBrowser* m_browser;
    SheetPane* m_pane;
    MessageBar* m_messageBar;
    SimpleStatusBar* m_statusBar;
    RecentFiles* m_recentFiles;
    FindBar* m_findBar;
    CompareWindow* m_compareWindow = nullptr;
    SheetOutput* m_output;
    CardArrivals* m_cardArrivals;
    SnapshotCommands* m_snapshotCommands;
    FileChangeBar* m_fileChangeBar;
    HistoryPanel* m_history;
};

} // namespace sheetlark
