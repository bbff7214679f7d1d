#include "app/MainWindow.h"

#include <QAction>
#include <QFile>
#include <QHBoxLayout>
#include <QScreen>
#include <QUrl>

#include "app/AboutBox.h"
#include "app/Application.h"
#include "app/BuildSettings.h"
#include "app/OpenDialog.h"
#include "app/PatchBrowser.h"
#include "app/PixelFont.h"
#include "app/SheetOutput.h"
#include "app/SheetPane.h"
#include "app/SimpleStatusBar.h"
#include "app/ToolIcons.h"
#include "app/UrlOpener.h"
#include "app/WindowCommands.h"

namespace sheetlark {

namespace {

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
    , m_output(new SheetOutput(m_document, [this] { return m_browser->chosenPatch(); }, *this))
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
    resize(kStartSize);
    if (const QScreen* desktop = screen())
        move(desktop->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    connectCommands();
}

MainWindow::~MainWindow() = default;

void MainWindow::connectCommands()
{
    const auto on = [this](Command command, void (MainWindow::*slot)()) {
        connect(m_commands->action(command), &QAction::triggered, this, slot);
    };
    on(Command::Open, &MainWindow::openEffectsFile);
    on(Command::Manual, &MainWindow::openManual);
    on(Command::About, &MainWindow::showAbout);
    connect(m_commands->action(Command::Exit), &QAction::triggered, this, &QWidget::close);

    const auto onOutput = [this](Command command, void (SheetOutput::*slot)()) {
        connect(m_commands->action(command), &QAction::triggered, m_output, slot);
    };
    onOutput(Command::Print, &SheetOutput::printSheets);
    onOutput(Command::PrintPreview, &SheetOutput::previewSheets);
    onOutput(Command::ExportPdf, &SheetOutput::exportPdf);
    onOutput(Command::SaveSheets, &SheetOutput::saveSheetsText);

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
        const QString cardFolder = m_cards.findCardFolder();
        if (cardFolder.isEmpty())
            return;
        m_openDialog.initialDir = cardFolder;
        openEffectsFile();
    });
}

void MainWindow::openEffectsFile()
{
    runGuarded([this] {
        m_openDialog.initialDir = m_cards.findCardFolder();
        runOpenDialog();
    });
}

void MainWindow::runOpenDialog()
{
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
    if (LoadEffectsBanks(m_document.fileName, m_document.banks, header).opened) {
        m_browser->showBanks(m_document.banks);
        showChosenPatch();
    }
    m_statusBar->setSimpleText(m_cards.volumeText(fileName));
    m_commands->setCopyEnabled(true);
    m_commands->setSheetOutputEnabled(m_output->hasSheets());
}

void MainWindow::showChosenPatch()
{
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
    auto* about = findChild<AboutBox*>(QString(), Qt::FindDirectChildrenOnly);
    if (!about)
        about = new AboutBox(QStringLiteral("Version ") + QString::fromLatin1(build::kVersion), this);
    about->exec();
}

} // namespace sheetlark
