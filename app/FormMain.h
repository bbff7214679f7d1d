#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <QMainWindow>
#include <QString>

#include "device/DriveDiscovery.h"
#include "device/EffectsFile.h"
#include "device/SongInfo.h"

class QAction;
class QActionGroup;
class QFrame;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QTabWidget;
class QToolBar;
class QToolButton;

namespace sheetlark {

class OpenDialog;
class PatchListBox;
class SimpleStatusBar;
class UrlOpener;

// The fixed description of one bank: how many patches the file holds for it, its list, and whether
// that list has been filled from a file.
struct BankSlot {
    std::int32_t PatchCount = 0;
    PatchListBox* ListBox = nullptr;
    bool Loaded = false;
};

// A bank's index here is also the index of its tab, of its list in PatchBanks and of its name in the
// sheets' bank names.
using BankSlots = std::array<BankSlot, effects_layout::kBankCount>;

class TFormAbout;

// The main window: tool bar, five tabs of patch lists, the sheet pane, the status bar, menus and the
// window's commands. The components are public under their form names, as the tests and the About box
// read them.
//
// The window reaches the system only through the three services it is given, which must outlive it:
//   drives     the card scan and the drive probe (LinuxDrives in the program, fakes in tests);
//   openDialog the open-file dialog (FileOpenDialog in the program, a responder in tests);
//   urlOpener  the browser for the Website command (DesktopUrlOpener in the program).
// The first time the window becomes active it scans for a card (FormActivate), queued behind the
// activation so that the open dialog starts from the event loop.
class TForm1 final : public QMainWindow {
    Q_OBJECT

public:
    TForm1(DriveServices& drives, OpenDialog& openDialog, UrlOpener& urlOpener, QWidget* parent = nullptr);
    ~TForm1() override;

    const QString& VersionText() const { return versionText_; }

    // The About box that About1Click shows; set by the program entry once the box exists.
    void SetFormAbout(TFormAbout* formAbout) { formAbout_ = formAbout; }

    // Handlers, named after the component and event that raise them.
    void FormActivate();
    void ButtonOpenClick();
    void ExitProgram();
    void SpeedButtonCopyClick();
    void MemoPatchChange();
    void StatusBar1DblClick();
    void About1Click();
    void WebsiteClick();
    void ListBoxPatchKeyUp(int key, Qt::KeyboardModifiers modifiers);
    void ListBoxPatchClick(PatchListBox& sender);
    void PageControl1Change();

    // The Open command's body: the dialog, then the song, the banks, the lists and the status bar.
    void OpenEffectsFile();
    bool LoadEffectsBanks();
    void FillPatchLists();

    // Append an algorithm's lines to the sheet pane, then put the caret at the start.
    void ShowCosmGtrAmp(const PatchRecord& record);
    void ShowVocalMulti(const PatchRecord& record);
    void ShowMasterToolKit(const PatchRecord& record);

    QToolBar* ToolBar1 = nullptr;
    QToolButton* ButtonOpen = nullptr;
    QToolButton* SpeedButtonCopy = nullptr;
    SimpleStatusBar* StatusBar1 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheetGT = nullptr;
    QWidget* TabSheetMC = nullptr;
    QWidget* TabSheetLN = nullptr;
    QWidget* TabSheetEX = nullptr;
    QWidget* TabSheetMTK = nullptr;
    PatchListBox* ListBoxPatchGT = nullptr;
    PatchListBox* ListBoxPatchMC = nullptr;
    PatchListBox* ListBoxPatchLN = nullptr;
    PatchListBox* ListBoxPatchEX = nullptr;
    PatchListBox* ListBoxPatchMTK = nullptr;
    QFrame* PanelRight = nullptr;
    QPlainTextEdit* MemoPatch = nullptr;
    OpenDialog& OpenDialog1;

    QMenuBar* MainMenu1 = nullptr;
    QMenu* File1 = nullptr;
    QMenu* Help = nullptr;
    QAction* Website = nullptr;
    QAction* About1 = nullptr;

    QActionGroup* ActionList1 = nullptr;
    QAction* ActionOpen = nullptr;
    QAction* ActionExit = nullptr;
    QAction* EditCopy1 = nullptr;
    QAction* EditCut1 = nullptr;
    QAction* EditDelete1 = nullptr;
    QAction* EditPaste1 = nullptr;
    QAction* EditSelectAll1 = nullptr;

protected:
    bool event(QEvent* event) override;

private:
    void BuildToolBar();
    void BuildPages();
    void BuildStatusBar();
    void BuildActions();
    void BuildMenu();
    void ConnectHandlers();

    // Runs a handler; an exception it lets escape is shown and the window goes on.
    template <typename Handler> void Guarded(Handler&& handler);

    std::string FindCardDrive();
    void SetInitialFolder(const std::string& cardDrive);
    void AppendLines(const std::vector<std::string>& lines);
    void PutCaretAtStart();
    void ActOnFocusedPane(void (QPlainTextEdit::*edit)());
    void DeleteSelectionOfFocusedPane();
    std::string EffectsFileName() const;

    QString versionText_;
    DriveDiscovery discovery_;
    UrlOpener& urlOpener_;
    TFormAbout* formAbout_ = nullptr;
    bool activatedBefore_ = false;

    BankSlots bankSlots_;
    PatchBanks patchBanks_;
    EffectsHeader effectsHeader_ {};
    SongInfoHead songInfoHead_ {};
    SongInfo songInfo_ {};
};

} // namespace sheetlark
