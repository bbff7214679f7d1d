/*
 * Builds the main window in code and runs its commands. The constructor lays out the tool bar,
 * five tabbed patch lists, the sheet pane and the status bar, then wires every signal through
 * Guarded so that an exception from a handler is reported and the window stays up. Opening a file
 * runs the dialog, then reads the song record and the banks; FillPatchLists fills each bank's
 * list, marks its slot Loaded and shows the first GT patch. A list click or a tab change reads the
 * current tab as the bank index, finds the selected record and rebuilds the sheet pane from the
 * header and the lines of the record's algorithm. The tabs, bankSlots_ and patchBanks_ share that
 * bank index, so kTabCaptions, the list arrays and the file's bank order must agree.
 */
#include "app/FormMain.h"

#include <algorithm>
#include <exception>
#include <utility>

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSignalBlocker>
#include <QStringList>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabBar>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "app/AboutForm.h"
#include "app/Application.h"
#include "app/BuildSettings.h"
#include "app/OpenDialog.h"
#include "app/PatchListBox.h"
#include "app/SimpleStatusBar.h"
#include "app/ToolIcons.h"
#include "app/UrlOpener.h"
#include "app/WaitCursor.h"
#include "sheets/CosmGtrAmpSheet.h"
#include "sheets/MasterToolKitSheet.h"
#include "sheets/PatchSheet.h"
#include "sheets/VocalMultiSheet.h"

namespace sheetlark {

namespace {

// The start size; a double click on the status bar also returns the window to it.
constexpr QSize kStartSize(370, 670);
constexpr QSize kMinimumSize(370, 370);
constexpr int kToolBarHeight = 28;
constexpr QSize kToolButtonSize(76, 22);
constexpr int kStatusBarHeight = 19;
constexpr int kPageControlWidth = 164;
// Five tabs of 32 pixels take 160 of the page control's 164 pixels, so every tab fits without
// scrolling.
constexpr int kTabWidth = 32;

// The algorithm word of a patch record.
constexpr std::int32_t kCosmGtrAmp = 0;
constexpr std::int32_t kVocalMulti = 1;
constexpr std::int32_t kMasterToolKit = 2;

// One caption per bank, in bank order; each caption also names that bank's tab sheet and list, as
// in TabSheetMTK and ListBoxPatchMTK.
constexpr std::array<const char*, effects_layout::kBankCount> kTabCaptions = {"GT", "MC", "LN", "EX", "MTK"};

// The open dialog proposes this name, and the card folder is where FormActivate and
// ButtonOpenClick point the dialog.
const QString kEffectsFileName = QStringLiteral("Effects3.br1");
const QString kCardFolder = QStringLiteral("ROLAND/BR0");

QFont PixelFont(const QString& family, int pixels)
{
    QFont font(family);
    font.setPixelSize(pixels);
    return font;
}

// Every tab is 32 pixels wide, whatever its caption. The style's own label padding would leave too
// little room for "MTK" in that width, so the tabs draw their shape from the style and their caption
// centred in the whole tab.
class FixedWidthTabBar final : public QTabBar {
public:
    using QTabBar::QTabBar;

protected:
    // The style's height is kept and only the width is overridden.
    QSize tabSizeHint(int index) const override { return {kTabWidth, QTabBar::tabSizeHint(index).height()}; }
    // Matching the minimum to the hint gives the bar no narrower size to fall back on when space
    // is short.
    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }

    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        // The current tab is drawn last, so it lies over any neighbour that it overlaps.
        for (int index = 0; index < count(); ++index) {
            if (index != currentIndex())
                PaintTab(painter, index);
        }
        // currentIndex is -1 when the bar has no tabs, and then nothing more is drawn.
        if (currentIndex() >= 0)
            PaintTab(painter, currentIndex());
    }

private:
    void PaintTab(QStylePainter& painter, int index)
    {
        QStyleOptionTab option;
        // initStyleOption fills in this tab's rect, state, text and palette, so the shape follows
        // the style's selected and hover looks.
        initStyleOption(&option, index);
        painter.drawControl(QStyle::CE_TabBarTabShape, option);
        // The caption is centred in the whole tab rect and not in the style's padded label rect;
        // TextShowMnemonic draws an & prefix as an underline.
        painter.drawItemText(option.rect, Qt::AlignCenter | Qt::TextShowMnemonic, option.palette,
            option.state.testFlag(QStyle::State_Enabled), option.text, QPalette::WindowText);
        if (option.state.testFlag(QStyle::State_HasFocus)) {
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(option);
            // The focus frame sits 3 pixels inside the tab on every side.
            focus.rect = option.rect.adjusted(3, 3, -3, -3);
            painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
        }
    }
};

class PageControl final : public QTabWidget {
public:
    explicit PageControl(QWidget* parent) : QTabWidget(parent)
    {
        // The fixed-width bar has to be set before any tab is added. Expanding, scroll buttons and
        // eliding are turned off so the tabs stay 32 pixels wide, side by side.
        auto* tabs = new FixedWidthTabBar(this);
        tabs->setExpanding(false);
        tabs->setUsesScrollButtons(false);
        tabs->setElideMode(Qt::ElideNone);
        setTabBar(tabs);
    }
};

QAction* MakeAction(QActionGroup* group, const char* name, const QString& caption)
{
    // The action belongs to the group, and the group belongs to the window, so the action lives as
    // long as the window.
    auto* action = new QAction(caption, group);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

} // namespace

// The order of these steps matters: ConnectHandlers needs every widget and action that the Build
// steps create, and the bank slots need the lists made by BuildPages.
TForm1::TForm1(DriveServices& drives, OpenDialog& openDialog, UrlOpener& urlOpener, QWidget* parent)
    : QMainWindow(parent), OpenDialog1(openDialog), discovery_(drives), urlOpener_(urlOpener)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Sheetlark"));
    setWindowIcon(ApplicationIcon());
    setFont(PixelFont(QStringLiteral("MS Sans Serif"), 11));
    setContextMenuPolicy(Qt::NoContextMenu);
    BuildActions();
    BuildMenu();
    BuildToolBar();
    BuildPages();
    BuildStatusBar();
    setMinimumSize(kMinimumSize);
    resize(kStartSize);
    // Centres the window on the available area of its screen; when there is no screen, the window
    // stays where it is.
    if (const QScreen* desktop = screen())
        move(desktop->availableGeometry().center() - QPoint(width() / 2, height() / 2));

    versionText_ = QStringLiteral("Version ") + QString::fromLatin1(build::kVersion);
    const std::array<PatchListBox*, effects_layout::kBankCount> lists
        = {ListBoxPatchGT, ListBoxPatchMC, ListBoxPatchLN, ListBoxPatchEX, ListBoxPatchMTK};
    // Every slot starts unloaded and every bank starts empty, so clicks and tab changes do nothing
    // until a file fills the lists.
    for (std::size_t bank = 0; bank < bankSlots_.size(); ++bank) {
        bankSlots_[bank] = BankSlot {effects_layout::kPatchCounts[bank], lists[bank], false};
        patchBanks_[bank].clear();
    }
    ConnectHandlers();
}

TForm1::~TForm1() = default;

void TForm1::BuildActions()
{
    ActionList1 = new QActionGroup(this);
    ActionList1->setObjectName(QStringLiteral("ActionList1"));
    // With no exclusion policy the group only collects the actions; checking one never unchecks
    // another.
    ActionList1->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
    ActionOpen = MakeAction(ActionList1, "ActionOpen", QStringLiteral("Open"));
    ActionExit = MakeAction(ActionList1, "ActionExit", QStringLiteral("Exit"));

    // The edit actions have no menu item or button; they live by their shortcuts, which the window
    // takes whatever control has the focus, and they act on the sheet pane only.
    EditCopy1 = MakeAction(ActionList1, "EditCopy1", QStringLiteral("&Copy"));
    EditCopy1->setToolTip(QStringLiteral("Copy"));
    EditCopy1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    EditCut1 = MakeAction(ActionList1, "EditCut1", QStringLiteral("Cu&t"));
    EditCut1->setToolTip(QStringLiteral("Cut"));
    EditCut1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    EditDelete1 = MakeAction(ActionList1, "EditDelete1", QStringLiteral("&Delete"));
    EditDelete1->setShortcut(QKeySequence(Qt::Key_Delete));
    EditPaste1 = MakeAction(ActionList1, "EditPaste1", QStringLiteral("&Paste"));
    EditPaste1->setToolTip(QStringLiteral("Paste"));
    EditPaste1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    EditSelectAll1 = MakeAction(ActionList1, "EditSelectAll1", QStringLiteral("Select &All"));
    addActions({EditCopy1, EditCut1, EditDelete1, EditPaste1, EditSelectAll1});
}

void TForm1::BuildMenu()
{
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    File1 = MainMenu1->addMenu(QStringLiteral("File"));
    File1->setObjectName(QStringLiteral("File1"));
    File1->addAction(ActionOpen);
    File1->addAction(ActionExit);
    Help = MainMenu1->addMenu(QStringLiteral("Help"));
    Help->setObjectName(QStringLiteral("Help"));
    Website = Help->addAction(QStringLiteral("Website"));
    Website->setObjectName(QStringLiteral("Website"));
    About1 = Help->addAction(QStringLiteral("About"));
    About1->setObjectName(QStringLiteral("About1"));
}

void TForm1::BuildToolBar()
{
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setFixedHeight(kToolBarHeight);
    ToolBar1->setContentsMargins(0, 0, 0, 0);
    ToolBar1->layout()->setSpacing(0);
    // Hiding the toggle action means the user is never offered a way to hide the fixed bar.
    ToolBar1->toggleViewAction()->setVisible(false);
    addToolBar(Qt::TopToolBarArea, ToolBar1);

    // Each button is fixed at 76 by 22 pixels with its text beside the icon. It is added as a
    // plain widget rather than as an action, so its clicked signal is connected in
    // ConnectHandlers.
    const auto addButton = [this](const char* name, const QString& caption, const QString& hint, const QIcon& icon) {
        auto* button = new QToolButton(ToolBar1);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(caption);
        button->setToolTip(hint);
        button->setIcon(icon);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setAutoRaise(true);
        button->setFixedSize(kToolButtonSize);
        ToolBar1->addWidget(button);
        return button;
    };
    ButtonOpen = addButton("ButtonOpen", QStringLiteral("Open"),
        QStringLiteral("Open the Micro BR's \"EFFECTS3.BR1\" file"), OpenFileIcon());
    SpeedButtonCopy = addButton("SpeedButtonCopy", QStringLiteral("Copy"),
        QStringLiteral("Copy patch text to Windows Clipboard"), CopyTextIcon());
    // Copy stays off until the sheet pane has text; MemoPatchChange and OpenEffectsFile turn it
    // on.
    SpeedButtonCopy->setEnabled(false);
}

void TForm1::BuildPages()
{
    auto* client = new QWidget(this);
    auto* row = new QHBoxLayout(client);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    PageControl1 = new PageControl(client);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setFixedWidth(kPageControlWidth);
    const std::array<QWidget**, effects_layout::kBankCount> sheets
        = {&TabSheetGT, &TabSheetMC, &TabSheetLN, &TabSheetEX, &TabSheetMTK};
    const std::array<PatchListBox**, effects_layout::kBankCount> lists
        = {&ListBoxPatchGT, &ListBoxPatchMC, &ListBoxPatchLN, &ListBoxPatchEX, &ListBoxPatchMTK};
    // For each bank this makes a tab sheet whose only child is its list, filling the sheet without
    // margins, and stores both widgets in the named members through the pointer arrays.
    for (std::size_t bank = 0; bank < sheets.size(); ++bank) {
        const QString caption = QString::fromLatin1(kTabCaptions[bank]);
        auto* sheet = new QWidget(PageControl1);
        sheet->setObjectName(QStringLiteral("TabSheet") + caption);
        auto* fill = new QVBoxLayout(sheet);
        fill->setContentsMargins(0, 0, 0, 0);
        auto* list = new PatchListBox(sheet);
        list->setObjectName(QStringLiteral("ListBoxPatch") + caption);
        list->setFont(PixelFont(QStringLiteral("Courier New"), 13));
        fill->addWidget(list);
        PageControl1->addTab(sheet, caption);
        *sheets[bank] = sheet;
        *lists[bank] = list;
    }
    PageControl1->setCurrentIndex(0);
    row->addWidget(PageControl1);

    PanelRight = new QFrame(client);
    PanelRight->setObjectName(QStringLiteral("PanelRight"));
    PanelRight->setFrameShape(QFrame::NoFrame);
    auto* fill = new QVBoxLayout(PanelRight);
    fill->setContentsMargins(0, 0, 0, 0);
    MemoPatch = new QPlainTextEdit(PanelRight);
    MemoPatch->setObjectName(QStringLiteral("MemoPatch"));
    MemoPatch->setFont(PixelFont(QStringLiteral("Courier New"), 11));
    MemoPatch->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Lines never wrap; long lines scroll sideways, and both scroll bars always show.
    MemoPatch->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoPatch->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves the focus out of the pane instead of typing a tab character.
    MemoPatch->setTabChangesFocus(true);
    fill->addWidget(MemoPatch);
    // Stretch 1 gives the sheet pane all the width beyond the page control's fixed 164 pixels.
    row->addWidget(PanelRight, 1);

    setCentralWidget(client);
}

void TForm1::BuildStatusBar()
{
    StatusBar1 = new SimpleStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFont(PixelFont(QStringLiteral("Courier New"), 11));
    StatusBar1->setFixedHeight(kStatusBarHeight);
    setStatusBar(StatusBar1);
}

template <typename Handler> void TForm1::Guarded(Handler&& handler)
{
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception& error) {
        // The exception goes to the running Application's reporter, and the rest of that handler's
        // work is skipped.
        ReportException(error);
    }
}

void TForm1::ConnectHandlers()
{
    // run turns a member handler into a slot that calls it under Guarded, so each connection below
    // is guarded in the same way.
    const auto run = [this](void (TForm1::*handler)()) {
        return [this, handler] { Guarded([this, handler] { (this->*handler)(); }); };
    };
    connect(ButtonOpen, &QToolButton::clicked, this, run(&TForm1::ButtonOpenClick));
    connect(ActionOpen, &QAction::triggered, this, run(&TForm1::ButtonOpenClick));
    connect(ActionExit, &QAction::triggered, this, run(&TForm1::ExitProgram));
    connect(SpeedButtonCopy, &QToolButton::clicked, this, run(&TForm1::SpeedButtonCopyClick));
    connect(MemoPatch, &QPlainTextEdit::textChanged, this, run(&TForm1::MemoPatchChange));
    connect(StatusBar1, &SimpleStatusBar::DoubleClicked, this, run(&TForm1::StatusBar1DblClick));
    connect(Website, &QAction::triggered, this, run(&TForm1::WebsiteClick));
    connect(About1, &QAction::triggered, this, run(&TForm1::About1Click));
    connect(PageControl1, &QTabWidget::currentChanged, this, run(&TForm1::PageControl1Change));
    // All five lists share the click and key-up handlers. A click passes its own list, and
    // ListBoxPatchClick reads the selected row from that list.
    for (const BankSlot& slot : bankSlots_) {
        PatchListBox* list = slot.ListBox;
        connect(
            list, &PatchListBox::Click, this, [this, list] { Guarded([this, list] { ListBoxPatchClick(*list); }); });
        connect(list, &PatchListBox::KeyUp, this, [this](int key, Qt::KeyboardModifiers modifiers) {
            Guarded([this, key, modifiers] { ListBoxPatchKeyUp(key, modifiers); });
        });
    }
    // The edit commands act only while the sheet pane has the focus; with the focus anywhere else
    // they do nothing.
    connect(EditCopy1, &QAction::triggered, this, [this] { ActOnFocusedPane(&QPlainTextEdit::copy); });
    connect(EditCut1, &QAction::triggered, this, [this] { ActOnFocusedPane(&QPlainTextEdit::cut); });
    connect(EditPaste1, &QAction::triggered, this, [this] { ActOnFocusedPane(&QPlainTextEdit::paste); });
    connect(EditSelectAll1, &QAction::triggered, this, [this] { ActOnFocusedPane(&QPlainTextEdit::selectAll); });
    connect(EditDelete1, &QAction::triggered, this, [this] { DeleteSelectionOfFocusedPane(); });
}

bool TForm1::event(QEvent* event)
{
    // The window becomes active again after every dialog and every return from another application;
    // only the first activation is the one that looks for a card.
    if (event->type() == QEvent::WindowActivate && !activatedBefore_) {
        // The flag is set before the scan is queued, so a later activation, such as the one after
        // the open dialog closes, never queues another scan.
        activatedBefore_ = true;
        QMetaObject::invokeMethod(
            this, [this] { Guarded([this] { FormActivate(); }); }, Qt::QueuedConnection);
    }
    return QMainWindow::event(event);
}

void TForm1::FormActivate()
{
    // When no card is found the handler stops without a message, and the user can still open a
    // file with Open.
    const std::string cardDrive = FindCardDrive();
    if (cardDrive.empty())
        return;
    SetInitialFolder(cardDrive);
    ButtonOpenClick();
}

void TForm1::ButtonOpenClick()
{
    // An empty drive clears initialDir, so without a card the dialog does not start in a card
    // folder.
    SetInitialFolder(FindCardDrive());
    OpenEffectsFile();
}

std::string TForm1::FindCardDrive()
{
    // The busy cursor shows for the length of the scan.
    const WaitCursor busy;
    return discovery_.FindDeviceDrive();
}

void TForm1::SetInitialFolder(const std::string& cardDrive)
{
    // For a card at /media/card, the initial folder becomes /media/card/ROLAND/BR0.
    OpenDialog1.initialDir
        = cardDrive.empty() ? QString() : QDir(QFile::decodeName(cardDrive.c_str())).filePath(kCardFolder);
}

void TForm1::ExitProgram()
{
    close();
}

void TForm1::SpeedButtonCopyClick()
{
    MemoPatch->selectAll();
    MemoPatch->copy();
    PutCaretAtStart();
}

void TForm1::MemoPatchChange()
{
    // Clearing the pane for a new sheet also raises this handler, so Copy is off until lines are
    // appended again.
    SpeedButtonCopy->setEnabled(!MemoPatch->document()->isEmpty());
}

void TForm1::StatusBar1DblClick()
{
    // Only the size goes back to 370 by 670; the window keeps its position.
    resize(kStartSize);
}

void TForm1::About1Click()
{
    // Until SetFormAbout is called the command does nothing; exec shows the box modally and
    // returns once it closes.
    if (formAbout_)
        formAbout_->exec();
}

void TForm1::WebsiteClick()
{
    urlOpener_.Open(QUrl(QString::fromUtf8(build::kProductPageAddress)));
}

void TForm1::ListBoxPatchKeyUp(int, Qt::KeyboardModifiers) { }

void TForm1::OpenEffectsFile()
{
    // The dialog is set up again before every run, so it always proposes the effects file's name
    // and filters for that file.
    OpenDialog1.defaultExt = QStringLiteral("BR1");
    OpenDialog1.fileName = kEffectsFileName;
    OpenDialog1.filter = QStringLiteral("Micro BR Effects files (Effects3.br1)");
    // A cancelled dialog leaves the lists, the sheet and the status bar as they were.
    if (!OpenDialog1.Execute(this))
        return;

    const std::string effectsFileName = EffectsFileName();
    // The song is read before the banks, so the first sheet that FillPatchLists shows already
    // names this file's song.
    ReadSongInfo(effectsFileName, songInfoHead_, songInfo_);
    // The lists are filled only when the effects file opened.
    if (LoadEffectsBanks())
        FillPatchLists();

    // The status bar then reads " LABEL (DRIVE)", using the label that the probe of the file's
    // drive leaves in discovery_.
    const std::string drive = discovery_.Services().DriveOfPath(effectsFileName);
    discovery_.ProbeDrive(drive);
    StatusBar1->SetSimpleText(QStringLiteral(" ") + QString::fromStdString(discovery_.VolumeLabel())
        + QStringLiteral(" (") + QFile::decodeName(drive.c_str()) + QStringLiteral(")"));
    SpeedButtonCopy->setEnabled(true);
}

bool TForm1::LoadEffectsBanks()
{
    // Only whether the file opened is returned; the banks and the header are written into the
    // window's members.
    return sheetlark::LoadEffectsBanks(EffectsFileName(), patchBanks_, effectsHeader_).opened;
}

void TForm1::FillPatchLists()
{
    for (std::size_t bank = 0; bank < bankSlots_.size(); ++bank) {
        BankSlot& slot = bankSlots_[bank];
        const std::vector<PatchRecord>& records = patchBanks_[bank];
        // A bank shows at most its fixed patch count, and fewer rows when the file holds fewer
        // records: with a count of 100 and 80 records, rows 1 to 80 appear.
        const int rowCount = std::min(slot.PatchCount, static_cast<int>(records.size()));
        QStringList rows;
        rows.reserve(rowCount);
        // Rows are numbered from 1, while records are indexed from 0.
        for (int n = 1; n <= rowCount; ++n)
            rows << QString::fromStdString(PatchListRow(n, records[static_cast<std::size_t>(n - 1)]));
        // The list's signals are silenced while it is cleared and refilled; the sheet is shown
        // once, after every bank is filled.
        const QSignalBlocker quiet(slot.ListBox);
        slot.ListBox->clear();
        slot.ListBox->addItems(rows);
        slot.ListBox->setCurrentRow(0);
        slot.Loaded = true;
    }
    {
        // The switch to the first tab raises no currentChanged signal, so PageControl1Change does
        // not run; the GT sheet is shown directly below.
        const QSignalBlocker quiet(PageControl1);
        PageControl1->setCurrentIndex(0);
    }
    ListBoxPatchClick(*ListBoxPatchGT);
}

void TForm1::ListBoxPatchClick(PatchListBox& sender)
{
    // The bank comes from the current tab; sender supplies only the selected row.
    const int bank = PageControl1->currentIndex();
    if (bank < 0 || bank >= effects_layout::kBankCount)
        return;
    const BankSlot& slot = bankSlots_[static_cast<std::size_t>(bank)];
    // Before any file is loaded the slot is empty, and the click does nothing.
    if (!slot.Loaded)
        return;
    const std::vector<PatchRecord>& records = patchBanks_[static_cast<std::size_t>(bank)];
    const int row = sender.SelectedRow();
    // A row outside the records, as when nothing is selected, leaves the pane as it was.
    if (row < 0 || row >= static_cast<int>(records.size()))
        return;
    const PatchRecord& record = records[static_cast<std::size_t>(row)];

    const std::string effectsFileName = EffectsFileName();
    // Patch numbers count from 1, so row 0 is patch 1 in the sheet.
    const SheetContext context {bank, row + 1, songInfo_, effectsFileName};
    MemoPatch->clear();
    AppendLines(PatchHeaderLines(context, record));
    // The algorithm word chooses the lines that follow the header; an unknown value gets a single
    // line naming it in place of a sheet.
    switch (const std::int32_t algorithm = record.Word(effects_layout::kAlgorithmWord)) {
    case kCosmGtrAmp:
        ShowCosmGtrAmp(record);
        break;
    case kVocalMulti:
        ShowVocalMulti(record);
        break;
    case kMasterToolKit:
        ShowMasterToolKit(record);
        break;
    default:
        AppendLines({UnknownAlgorithmLine(algorithm)});
        break;
    }
    // The focus goes back to the bank's list, away from the pane that was just refilled.
    slot.ListBox->setFocus();
}

void TForm1::PageControl1Change()
{
    const int bank = PageControl1->currentIndex();
    if (bank < 0 || bank >= effects_layout::kBankCount)
        return;
    PatchListBox& list = *bankSlots_[static_cast<std::size_t>(bank)].ListBox;
    // Changing tabs shows the selected patch of the new bank at once.
    ListBoxPatchClick(list);
    list.setFocus();
}

void TForm1::ShowCosmGtrAmp(const PatchRecord& record)
{
    AppendLines(CosmGtrAmpLines(record));
    PutCaretAtStart();
}

void TForm1::ShowVocalMulti(const PatchRecord& record)
{
    AppendLines(VocalMultiLines(record));
    PutCaretAtStart();
}

void TForm1::ShowMasterToolKit(const PatchRecord& record)
{
    AppendLines(MasterToolKitLines(record));
    PutCaretAtStart();
}

// One append per batch of lines: the pane's change handler runs after every batch, so the Copy button
// follows the text as it would line by line, while the pane lays out once per batch. The program's
// lines do not go on the pane's undo stack; the user's edits do.
void TForm1::AppendLines(const std::vector<std::string>& lines)
{
    if (lines.empty())
        return;
    QStringList text;
    text.reserve(static_cast<qsizetype>(lines.size()));
    for (const std::string& line : lines)
        text << QString::fromStdString(line);
    QTextDocument* document = MemoPatch->document();
    document->setUndoRedoEnabled(false);
    MemoPatch->appendPlainText(text.join(QLatin1Char('\n')));
    document->setUndoRedoEnabled(true);
}

void TForm1::PutCaretAtStart()
{
    // A cursor built on the document sits at position 0, and ensureCursorVisible scrolls the pane
    // back to the top.
    MemoPatch->setTextCursor(QTextCursor(MemoPatch->document()));
    MemoPatch->ensureCursorVisible();
}

void TForm1::ActOnFocusedPane(void (QPlainTextEdit::*edit)())
{
    // A shortcut fires whichever child has the focus, so this test keeps, for example, Ctrl+V from
    // pasting into the pane while a list has the focus.
    if (MemoPatch->hasFocus())
        (MemoPatch->*edit)();
}

void TForm1::DeleteSelectionOfFocusedPane()
{
    if (!MemoPatch->hasFocus())
        return;
    QTextCursor cursor = MemoPatch->textCursor();
    // With a selection, Delete removes the selection; without one, it deletes the character after
    // the caret.
    if (cursor.hasSelection())
        cursor.removeSelectedText();
    else
        cursor.deleteChar();
    // The cursor is set back on the pane so that the pane shows the caret where the deletion left
    // it.
    MemoPatch->setTextCursor(cursor);
}

std::string TForm1::EffectsFileName() const
{
    // The dialog's accepted name is converted to the file system's encoding, because the reading
    // code and DriveOfPath take a std::string.
    return QFile::encodeName(OpenDialog1.AcceptedFileName()).toStdString();
}

} // namespace sheetlark
