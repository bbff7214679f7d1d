/*
 * Builds the main window from the patch browser on the left, the stretching sheet pane and a plain
 * status bar, then connects each command action to a window or pane slot. The first activation,
 * and later each new card reported through lookForNewCard, snapshots the card's effects file when
 * that setting is on and may open the dialog in its folder. The open paths here end in
 * runOpenDialog, which lets one dialog up at a time and hands an accepted name to
 * loadAcceptedFile, filling the document whose file name the snapshot commands test.
 */
#include "app/MainWindow.h"

#include <QAction>
#include <QFile>
#include <QHBoxLayout>
#include <QScopedValueRollback>
#include <QScreen>
#include <QUrl>

#include "app/AboutBox.h"
#include "app/Application.h"
#include "app/BuildSettings.h"
#include "app/OpenDialog.h"
#include "app/PatchBrowser.h"
#include "app/PixelFont.h"
#include "app/SheetPane.h"
#include "app/SimpleStatusBar.h"
#include "app/ToolIcons.h"
#include "app/UrlOpener.h"
#include "app/WindowCommands.h"
#include "archive/SnapshotName.h"

namespace sheetlark {

namespace {

// The start width equals the minimum width, so the window can only grow wider than it starts; a
// double click on the status bar restores this size.
constexpr QSize kStartSize(370, 670);
constexpr QSize kMinimumSize(370, 370);
constexpr int kStatusBarHeight = 19;

using Command = WindowCommands::Command;

} // namespace

MainWindow::MainWindow(DriveServices& drives, OpenDialog& openDialog, UrlOpener& urlOpener, QWidget* parent)
    : QMainWindow(parent)
    , m_cards(drives)
    , m_openDialog(openDialog)
    , m_urlOpener(urlOpener)
    , m_commands(new WindowCommands(*this))
    , m_browser(new PatchBrowser)
    , m_pane(new SheetPane)
    , m_statusBar(new SimpleStatusBar(this))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Sheetlark"));
    setWindowIcon(applicationIcon());
    setFont(pixelFont(QStringLiteral("MS Sans Serif"), 11));
    setContextMenuPolicy(Qt::NoContextMenu);

    auto* client = new QWidget(this);
    auto* row = new QHBoxLayout(client);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_browser);
    row->addWidget(m_pane, 1);
    setCentralWidget(client);

    m_statusBar->setObjectName(QStringLiteral("StatusBar1"));
    m_statusBar->setFont(pixelFont(QStringLiteral("Courier New"), 11));
    m_statusBar->setFixedHeight(kStatusBarHeight);
    setStatusBar(m_statusBar);

    setMinimumSize(kMinimumSize);
    // Resizes before centring, since the centring reads width() and height(): with an available
    // area centred at (960, 540) the window moves to (775, 205).
    resize(kStartSize);
    if (const QScreen* desktop = screen())
        move(desktop->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    connectCommands();
}

MainWindow::~MainWindow() = default;

void MainWindow::connectCommands()
{
    // Connects a command's action to a window slot; onPane below does the same for the sheet pane,
    // so the edit commands go straight to the pane.
    const auto on = [this](Command command, void (MainWindow::*slot)()) {
        connect(m_commands->action(command), &QAction::triggered, this, slot);
    };
    on(Command::Open, &MainWindow::openEffectsFile);
    on(Command::Manual, &MainWindow::openManual);
    on(Command::About, &MainWindow::showAbout);
    on(Command::TakeSnapshot, &MainWindow::takeSnapshot);
    on(Command::OpenSnapshot, &MainWindow::openSnapshot);
    on(Command::CompareWithSnapshot, &MainWindow::compareWithSnapshot);
    QAction* snapshotCards = m_commands->action(Command::SnapshotCardsWhenFound);
    // Ticks the action from the stored setting before toggled is connected, so this initial state
    // is not written back through rememberCardSnapshots.
    snapshotCards->setChecked(m_cardSnapshots.enabled());
    connect(snapshotCards, &QAction::toggled, this, &MainWindow::rememberCardSnapshots);
    connect(m_snapshots, &SnapshotService::finished, m_statusBar, &SimpleStatusBar::setSimpleText);
    connect(m_commands->action(Command::Exit), &QAction::triggered, this, &QWidget::close);

    const auto onPane = [this](Command command, void (SheetPane::*slot)()) {
        connect(m_commands->action(command), &QAction::triggered, m_pane, slot);
    };
    onPane(Command::CopySheet, &SheetPane::copyWholeSheet);
    onPane(Command::EditCopy, &SheetPane::copySelection);
    onPane(Command::EditCut, &SheetPane::cutSelection);
    onPane(Command::EditPaste, &SheetPane::pasteText);
    onPane(Command::EditSelectAll, &SheetPane::selectAllText);
    onPane(Command::EditDelete, &SheetPane::deleteSelection);

    connect(m_pane, &SheetPane::textPresenceChanged, m_commands, &WindowCommands::setCopyEnabled);
    connect(m_browser, &PatchBrowser::patchChosen, this, &MainWindow::showChosenPatch);
    connect(m_statusBar, &SimpleStatusBar::doubleClicked, this, &MainWindow::restoreStartSize);
}

bool MainWindow::event(QEvent* event)
{
    // The window becomes active again after every dialog and every return from another application;
    // only the first activation is the one that looks for a card. It is queued behind the activation,
    // so that the open dialog starts from the event loop.
    if (event->type() == QEvent::WindowActivate && !m_activatedBefore) {
        m_activatedBefore = true;
        QMetaObject::invokeMethod(this, &MainWindow::openCardOnFirstActivation, Qt::QueuedConnection);
    }
    return QMainWindow::event(event);
}

void MainWindow::openCardOnFirstActivation()
{
    runGuarded([this] {
        if (const std::optional<FoundCard> card = m_cards.findCard()) {
            snapshotFoundCard(*card);
            openDialogInCard(*card);
        }
    });
}

// The card is snapshotted first in every case; with a file already open it is only announced, and
// with no file and no dialog up the dialog opens in its folder.
void MainWindow::lookForNewCard()
{
    runGuarded([this] {
        const std::optional<FoundCard> card = m_cards.findNewCard();
        if (!card)
            return;
        snapshotFoundCard(*card);
        if (!m_document.fileName.empty())
            m_statusBar->setSimpleText(QStringLiteral("Micro BR card found at ") + card->mountPoint);
        else if (!m_dialogShowing)
            openDialogInCard(*card);
    });
}

void MainWindow::openDialogInCard(const FoundCard& card)
{
    m_openDialog.initialDir = card.folder;
    openEffectsFile();
}

void MainWindow::snapshotFoundCard(const FoundCard& card)
{
    // Nothing is taken while the setting is off or when the card folder holds no effects file; the
    // folder is passed as file-system bytes.
    if (!m_cardSnapshots.enabled())
        return;
    if (const std::optional<std::string> effectsFile = FindEffectsFile(QFile::encodeName(card.folder).toStdString()))
        snapshotEffectsFile(*effectsFile);
}

void MainWindow::snapshotEffectsFile(const std::string& effectsFile)
{
    // Files the snapshot under the name the locator derives from the file, the same name
    // openSnapshot and compareWithSnapshot look up.
    m_snapshots->take(effectsFile, m_cards.snapshotNameOf(effectsFile));
}

void MainWindow::rememberCardSnapshots(bool enabled)
{
    m_cardSnapshots.setEnabled(enabled);
}

void MainWindow::takeSnapshot()
{
    runGuarded([this] {
        if (!m_document.fileName.empty())
            snapshotEffectsFile(m_document.fileName);
    });
}

void MainWindow::openSnapshot()
{
    runGuarded([this] {
        std::optional<std::string> name;
        if (!m_document.fileName.empty())
            name = m_cards.snapshotNameOf(m_document.fileName);
        m_openDialog.initialDir = m_snapshots->folderFor(name);
        runOpenDialog();
    });
}

void MainWindow::compareWithSnapshot()
{
    runGuarded([this] {
        if (m_document.fileName.empty())
            return;
        // Without a snapshot under the file's name, the signal carries an empty second name.
        const std::optional<std::string> newest
            = m_snapshots->newestFileOf(m_cards.snapshotNameOf(m_document.fileName));
        // The file comparison window connects here: it opens with both files chosen.
        emit fileComparisonRequested(
            QFile::decodeName(m_document.fileName.c_str()), newest ? QFile::decodeName(newest->c_str()) : QString());
    });
}

void MainWindow::openEffectsFile()
{
    // Each Open starts in the card folder found now, replacing any initial folder set before.
    runGuarded([this] {
        m_openDialog.initialDir = m_cards.findCardFolder();
        runOpenDialog();
    });
}

void MainWindow::runOpenDialog()
{
    // A card found while the dialog is up must not stack a second dialog on it.
    if (m_dialogShowing)
        return;
    // Resets the flag on every way out of this method, a cancelled dialog included; the proposal
    // fields are set anew each run.
    const QScopedValueRollback showing(m_dialogShowing, true);
    m_openDialog.defaultExt = QStringLiteral("BR1");
    m_openDialog.fileName = QStringLiteral("Effects3.br1");
    m_openDialog.filter = QStringLiteral("Micro BR Effects files (Effects3.br1)");
    if (!m_openDialog.exec(this))
        return;
    loadAcceptedFile(m_openDialog.acceptedFileName());
}

void MainWindow::loadAcceptedFile(const QString& fileName)
{
    m_document.fileName = QFile::encodeName(fileName).toStdString();
    ReadSongInfo(m_document.fileName, m_document.songHead, m_document.song);
    EffectsHeader header {};
    // Browser and pane change only when the banks load, but the status bar and file commands are
    // updated even when they did not.
    if (LoadEffectsBanks(m_document.fileName, m_document.banks, header).opened) {
        m_browser->showBanks(m_document.banks);
        showChosenPatch();
    }
    m_statusBar->setSimpleText(m_cards.volumeText(fileName));
    m_commands->setCopyEnabled(true);
    m_commands->setFileCommandsEnabled(true);
}

void MainWindow::showChosenPatch()
{
    // With no patch chosen the pane keeps its sheet; after showing one, focus returns to the
    // browser's front list.
    const std::optional<PatchPosition> chosen = m_browser->chosenPatch();
    if (!chosen)
        return;
    m_pane->showSheet(m_document.sheet(*chosen));
    m_browser->focusFrontList();
}

void MainWindow::restoreStartSize()
{
    resize(kStartSize);
}

void MainWindow::openManual()
{
    m_urlOpener.open(QUrl(QString::fromUtf8(build::kProductPageAddress)));
}

void MainWindow::showAbout()
{
    // Reuses the box made on the first call, a direct child of the window, so repeated About
    // commands show the same one.
    auto* about = findChild<AboutBox*>(QString(), Qt::FindDirectChildrenOnly);
    if (!about)
        about = new AboutBox(QStringLiteral("Version ") + QString::fromLatin1(build::kVersion), this);
    about->exec();
}

} // namespace sheetlark
