// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/MainWindow.h"

#include <algorithm>

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>

#include "app/cards/CardArrivals.h"
#include "app/compare/CompareWindow.h"
#include "app/find/FindBar.h"
#include "app/output/SheetOutput.h"
#include "app/platform/Application.h"
#include "app/platform/DisplayPath.h"
#include "app/platform/OpenDialog.h"
#include "app/platform/PixelFont.h"
#include "app/platform/Settings.h"
#include "app/platform/UrlOpener.h"
#include "app/snapshots/HistoryPanel.h"
#include "app/snapshots/SnapshotCommands.h"
#include "app/snapshots/SnapshotService.h"
#include "app/window/AboutBox.h"
#include "app/window/FileChangeBar.h"
#include "app/window/MessageBar.h"
#include "app/window/PatchBrowser.h"
#include "app/window/RecentFiles.h"
#include "app/window/SheetPane.h"
#include "app/window/SimpleStatusBar.h"
#include "app/window/ToolIcons.h"
#include "app/window/WindowCommands.h"
#include "app/window/WindowServices.h"
#include "archive/SnapshotName.h"
#include "archive/SnapshotOrigin.h"
#include "catalog/ShownDocument.h"
#include "device/FilePath.h"
#include "sheetlark/Version.h"
#include "sheets/PatchSheet.h"

namespace sheetlark {

namespace {

constexpr QSize kStartSize(370, 670);
constexpr QSize kMinimumSize(370, 370);
constexpr int kStatusBarHeight = 19;
// Room for the window manager's frame and title bar around the client area.
constexpr QSize kFrameAllowance(16, 48);

using Command = WindowCommands::Command;

// The one local file that a drag from a file manager carries, or nothing. Its name comes as the bytes
// the URL spells, so that a name that is not UTF-8 still opens.
std::optional<std::string> DroppedFile(const QMimeData* data)
{
    if (!data || !data->hasUrls() || data->urls().size() != 1 || !data->urls().constFirst().isLocalFile())
        return std::nullopt;
    return QByteArray::fromPercentEncoding(data->urls().constFirst().path(QUrl::FullyEncoded).toLatin1()).toStdString();
}

QString Quoted(const QString& fileName)
{
    return QLatin1Char('\'') + DisplayPath(fileName) + QLatin1Char('\'');
}

} // namespace

QSize FittedStartSize(const QRect& available, QSize wished)
{
    const QSize room = (available.size() - kFrameAllowance).expandedTo(QSize(1, 1));
    return wished.boundedTo(room);
}

MainWindow::MainWindow(const WindowServices& services, QWidget* parent)
    : QMainWindow(parent), m_cards(services.drives), m_openDialog(services.openDialog), m_urlOpener(services.urlOpener),
      m_snapshotRoot(services.snapshotRoot.root), m_settings(std::make_unique<Settings>(services.settingsFile)),
      m_commands(new WindowCommands(*this)), m_browser(new PatchBrowser), m_pane(new SheetPane),
      m_messageBar(new MessageBar), m_statusBar(new SimpleStatusBar(this)),
      m_recentFiles(new RecentFiles(*m_settings, m_commands->recentMenu(),
          [this](const QString& fileName) { return isOnAnsweringVolume(fileName) && QFileInfo::exists(fileName); })),
      m_findBar(new FindBar(m_document)),
      m_output(new SheetOutput(
          m_document, [this] { return m_browser->chosenPatch(); }, services.outputDialogs, *this)),
      m_cardArrivals(new CardArrivals(
          m_cards, *m_settings, [this] { return !m_document.fileName.empty(); }, this)),
      m_snapshotCommands(new SnapshotCommands(
          m_document, m_cards, *m_settings, services.outputDialogs.notice, services.snapshotRoot, *this)),
      m_fileChangeBar(new FileChangeBar([this](const QString& fileName) { return m_cards.mountPointOf(fileName); })),
      m_history(new HistoryPanel(services.snapshotRoot))
{
    setObjectName(QStringLiteral("Form1"));
    // The program gives the application its icon, which every window shows; drawing it again for
    // this window would only cost start-up time.
    if (QGuiApplication::windowIcon().isNull())
        setWindowIcon(ApplicationIcon());
    setFont(PixelFont(QStringLiteral("MS Sans Serif"), 11));
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(true);
    showTitle();

    auto* client = new QWidget(this);
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_messageBar);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    column->addLayout(row, 1);
    auto* lists = new QVBoxLayout;
    lists->setSpacing(0);
    m_findBar->setFixedWidth(m_browser->minimumWidth());
    m_findBar->hide();
    lists->addWidget(m_findBar);
    lists->addWidget(m_browser, 1);
    row->addLayout(lists);
    auto* sheetColumn = new QVBoxLayout;
    sheetColumn->setSpacing(0);
    sheetColumn->addWidget(m_fileChangeBar);
    sheetColumn->addWidget(m_pane, 1);
    row->addLayout(sheetColumn, 1);
    m_history->hide();
    row->addWidget(m_history);
    setCentralWidget(client);

    m_statusBar->setObjectName(QStringLiteral("StatusBar1"));
    m_statusBar->setFont(PixelFont(QStringLiteral("Courier New"), 11));
    m_statusBar->setFixedHeight(kStatusBarHeight);
    setStatusBar(m_statusBar);

    // Wide enough for a snapshot's Folder line, the longest line of a sheet the window names itself.
    const QString snapshotFolder = QStringLiteral("Folder: ")
        + QString::fromStdString(SnapshotFolderName({"", {2026, 12, 17, 8, 49, 0, 1}, "BR0"}).value_or(""));
    m_startSize = QSize(
        std::max(kStartSize.width(), m_browser->width() + m_pane->widthToShow(snapshotFolder)), kStartSize.height());
    m_pane->setZoomSteps(m_settings->zoomSteps());
    m_pane->setStartHint(QStringLiteral("No effects file is open.\n\nTo begin, press Open (Ctrl+O), drop an "
                                        "Effects3.br1 here, or insert the recorder's card: the open dialog then "
                                        "starts in its folder."));
    setMinimumSize(kMinimumSize);
    restoreStartSize();
    if (const QScreen* desktop = screen())
        move(desktop->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    restoreWindowPlace();
    connectCommands();
}

MainWindow::~MainWindow() = default;

void MainWindow::connectCommands()
{
    const auto on = [this](Command command, auto* receiver, auto slot) {
        connect(m_commands->action(command), &QAction::triggered, receiver, slot);
    };
    on(Command::Open, this, &MainWindow::openEffectsFile);
    on(Command::Manual, this, &MainWindow::openManual);
    on(Command::About, this, &MainWindow::showAbout);
    on(Command::TakeSnapshot, m_snapshotCommands, &SnapshotCommands::takeSnapshot);
    on(Command::OpenSnapshot, m_snapshotCommands, &SnapshotCommands::openSnapshot);
    on(Command::CompareWithSnapshot, m_snapshotCommands, &SnapshotCommands::compareWithSnapshot);
    on(Command::PutSnapshotBack, m_snapshotCommands, &SnapshotCommands::putSnapshotBack);
    // The card's new patches are shown first: reading a file that opens without a fault clears the bar.
    connect(m_snapshotCommands, &SnapshotCommands::restored, this, [this](const QString& text, const QString& file) {
        if (QFile::decodeName(m_document.fileName.c_str()) == file)
            reloadFile();
        m_messageBar->showMessage(MessageBar::Kind::Information, text);
    });
    QAction* snapshotCards = m_commands->action(Command::SnapshotCardsWhenFound);
    snapshotCards->setChecked(m_settings->snapshotCardsWhenFound());
    connect(snapshotCards, &QAction::toggled, m_snapshotCommands, &SnapshotCommands::setSnapshotCardsWhenFound);
    connect(m_snapshotCommands, &SnapshotCommands::statusText, m_statusBar, &SimpleStatusBar::setSimpleText);
    connect(m_snapshotCommands, &SnapshotCommands::fileChosen, this, &MainWindow::openFile);
    connect(m_snapshotCommands, &SnapshotCommands::browseWanted, this, &MainWindow::runOpenDialog);
    connect(m_snapshotCommands, &SnapshotCommands::compareWanted, this, &MainWindow::compareWithSnapshot);
    connect(m_fileChangeBar, &FileChangeBar::reloadWanted, this, &MainWindow::reloadFile);
    on(Command::Find, this, &MainWindow::openFindBar);
    on(Command::ComparePatches, this, &MainWindow::comparePatches);
    on(Command::CompareWithFile, this, &MainWindow::compareWithFile);
    on(Command::FindNext, m_findBar, &FindBar::showNextMatch);
    on(Command::FindPrevious, m_findBar, &FindBar::showPreviousMatch);
    on(Command::NextBank, m_browser, &PatchBrowser::turnToNextBank);
    on(Command::PreviousBank, m_browser, &PatchBrowser::turnToPreviousBank);
    connect(m_findBar, &FindBar::patchFound, this, &MainWindow::showFoundPatch);
    connect(m_findBar, &FindBar::marksDropped, m_pane, &SheetPane::dropMarks);
    connect(m_findBar, &FindBar::closed, m_browser, &PatchBrowser::focusFrontList);
    connect(this, &MainWindow::documentChanged, this, &MainWindow::showTitle);
    connect(this, &MainWindow::documentChanged, this, &MainWindow::updateActionState);
    connect(this, &MainWindow::documentChanged, m_findBar, &FindBar::documentChanged);
    on(Command::Exit, this, &QWidget::close);
    on(Command::History, this, &MainWindow::setHistoryShown);
    connect(this, &MainWindow::documentChanged, this, &MainWindow::refreshHistory);
    connect(m_history, &HistoryPanel::versionChosen, this, &MainWindow::showVersion);
    connect(m_history, &HistoryPanel::presentChosen, this, &MainWindow::showPresent);
    connect(m_history, &HistoryPanel::compareWanted, this, &MainWindow::compareWithSnapshot);

    on(Command::Print, m_output, &SheetOutput::printSheets);
    on(Command::PrintPreview, m_output, &SheetOutput::previewSheets);
    on(Command::ExportPdf, m_output, &SheetOutput::exportPdf);
    on(Command::SaveSheets, m_output, &SheetOutput::saveSheetsAs);
    m_output->setLastFolder(m_settings->lastOutputFolder());
    m_output->setSheetsOrigin([this] { return sheetsOrigin(); });
    QAction* compact = m_commands->action(Command::CompactLayout);
    compact->setChecked(m_settings->compactLayout());
    const auto useLayout = [this](bool isCompact) {
        m_output->setLayout(isCompact ? SheetLayout::Compact : SheetLayout::OneSheetPerPage);
    };
    useLayout(compact->isChecked());
    connect(compact, &QAction::toggled, this, [this, useLayout](bool isCompact) {
        m_settings->setCompactLayout(isCompact);
        useLayout(isCompact);
    });
    connect(m_output, &SheetOutput::saved, this, &MainWindow::confirmSavedFile);

    on(Command::CopySheet, this, &MainWindow::copyShownSheet);
    on(Command::EditCopy, this, &MainWindow::copyFocused);
    on(Command::EditCut, m_pane, &SheetPane::cutSelection);
    on(Command::EditPaste, m_pane, &SheetPane::pasteText);
    on(Command::EditSelectAll, m_pane, &SheetPane::selectAllText);
    on(Command::EditDelete, m_pane, &SheetPane::deleteSelection);
    on(Command::ZoomIn, m_pane, &SheetPane::zoomIn);
    on(Command::ZoomOut, m_pane, &SheetPane::zoomOut);
    on(Command::ZoomReset, m_pane, &SheetPane::resetZoom);

    connect(m_pane, &SheetPane::textPresenceChanged, m_commands, &WindowCommands::setCopyEnabled);
    connect(m_pane, &SheetPane::zoomStepsChanged, this, [this](int steps) { m_settings->setZoomSteps(steps); });
    connect(m_browser, &PatchBrowser::patchChosen, this, &MainWindow::showChosenPatch);
    connect(m_statusBar, &SimpleStatusBar::doubleClicked, this, &MainWindow::restoreStartSize);
    connect(m_recentFiles, &RecentFiles::fileChosen, this, &MainWindow::openFile);
    connect(m_cardArrivals, &CardArrivals::cardToOpen, this, &MainWindow::runOpenDialog);
    connect(m_cardArrivals, &CardArrivals::cardAnnounced, m_statusBar, &SimpleStatusBar::setSimpleText);
    connect(m_cardArrivals, &CardArrivals::cardToSnapshot, m_snapshotCommands, &SnapshotCommands::snapshotCard);
    connect(m_cardArrivals, &CardArrivals::cardFound, m_snapshotCommands, &SnapshotCommands::lookForChanges);
    connect(m_snapshotCommands, &SnapshotCommands::cardChanged, this, &MainWindow::showCardChanges);
}

bool MainWindow::event(QEvent* event)
{
    // The window becomes active again after every dialog and every return from another application;
    // only the first activation is the one that looks for a card. It is queued behind the activation,
    // so that the open dialog starts from the event loop.
    if (event->type() == QEvent::WindowActivate && !m_activatedBefore) {
        m_activatedBefore = true;
        QMetaObject::invokeMethod(m_cardArrivals, &CardArrivals::lookAtStart, Qt::QueuedConnection);
    }
    return QMainWindow::event(event);
}

// "Saved BR0-GT.pdf in /home/me/Documents": the name the user may have changed, and where it went.
void MainWindow::confirmSavedFile(const QString& path)
{
    const QFileInfo saved(path);
    m_settings->setLastOutputFolder(saved.absolutePath());
    m_statusBar->setSimpleText(
        QStringLiteral("Saved %1 in %2").arg(DisplayPath(saved.fileName()), DisplayPath(saved.absolutePath())));
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    m_settings->setWindowPlace(QRect(pos(), size()));
    rememberChosenPatches();
    QMainWindow::closeEvent(event);
}

// The last place, where it still fits the screen it was on with its frame (a second monitor too);
// a screen that became smaller or is gone keeps the centred start size.
void MainWindow::restoreWindowPlace()
{
    const std::optional<QRect> place = m_settings->windowPlace();
    if (!place)
        return;
    const QScreen* desktop = QGuiApplication::screenAt(place->center());
    if (!desktop)
        return;
    const QRect framed(place->topLeft(), place->size() + kFrameAllowance);
    if (!desktop->availableGeometry().contains(framed) || place->width() < kMinimumSize.width()
        || place->height() < kMinimumSize.height())
        return;
    resize(place->size());
    move(place->topLeft());
}

void MainWindow::rememberChosenPatches()
{
    if (m_document.fileName.empty())
        return;
    m_settings->setChosenPatches({QFile::decodeName(m_document.fileName.c_str()), m_browser->selectedNumbers()});
}

void MainWindow::openEffectsFile()
{
    RunGuarded([this] {
        const QString cardFolder = m_cards.findCardFolder();
        runOpenDialog(cardFolder.isEmpty() ? m_recentFiles->lastFolder() : cardFolder);
    });
}

void MainWindow::runOpenDialog(const QString& folder)
{
    // A card found while the dialog is up must not stack a second dialog on it.
    if (m_dialogShowing)
        return;
    const QScopedValueRollback showing(m_dialogShowing, true);
    if (!m_openDialog.exec(this, EffectsFileRequest(folder)))
        return;
    openFile(m_openDialog.acceptedFileName());
}

// The song, the folder the sheets name and the banks change together, and only when the file opened:
// a file that does not open leaves every sheet as it was and says why in the message bar. The
// answer is that sentence, or an empty text when the file opened as an effects file.
QString MainWindow::openFile(const QString& fileName)
{
    return openNativeFile(QFile::encodeName(fileName).toStdString());
}

// The file is opened by the name given, relative to the working folder, so that it opens in a folder
// deeper than an absolute name may be long; the absolute name is only shown.
QString MainWindow::openNativeFile(const std::string& fileName)
{
    QString problem;
    RunGuarded([this, &fileName, &problem] {
        EffectsDocument opened;
        const EffectsLoadResult load = LoadShownDocument(m_snapshotRoot, fileName, opened);
        const QString shown = QFile::decodeName(opened.fileName.c_str());
        if (!load.opened) {
            problem = QStringLiteral("cannot open %1: %2").arg(Quoted(shown), QString::fromStdString(load.ErrorText()));
            m_messageBar->showMessage(MessageBar::Kind::Error, Capitalised(problem));
            return;
        }
        rememberChosenPatches();
        m_document = std::move(opened);
        m_browser->showBanks(m_document.banks);
        if (const std::optional<Settings::ChosenPatches> chosen = m_settings->chosenPatches();
            chosen && chosen->fileName == shown)
            m_browser->selectInEachBank(chosen->numbers);
        showChosenPatch();
        problem = showOpenedFile(shown, load.fileSize);
    });
    return problem;
}

// The open file read again, at the patch that was shown.
void MainWindow::reloadFile()
{
    const std::optional<PatchPosition> chosen = m_browser->chosenPatch();
    openFile(QFile::decodeName(m_document.fileName.c_str()));
    if (chosen && m_browser->chosenPatch())
        choosePatch(*chosen);
}

// Any file is read; one of the wrong size still shows what it holds, with a warning that cannot be
// overlooked, and is not offered again as a recent effects file.
QString MainWindow::showOpenedFile(const QString& fileName, std::uint64_t fileSize)
{
    m_statusBar->setSimpleText(m_cards.volumeText(fileName));
    m_pane->setStartHint({});
    // A watch asks about the file at every change of its folder: never on a volume that may not answer.
    m_fileChangeBar->watch(isOnAnsweringVolume(fileName) ? fileName : QString());
    QString warning = QString::fromStdString(WrongSizeWarning(Quoted(fileName).toStdString(), fileSize));
    if (warning.isEmpty()) {
        // News about a card stays: the file opened is often that card's.
        if (m_messageBar->kind() != MessageBar::Kind::Information)
            m_messageBar->dismiss();
        m_recentFiles->add(fileName);
    } else {
        m_messageBar->showMessage(MessageBar::Kind::Warning, QString::fromStdString(WrongSizeSentence(fileSize)));
    }
    emit documentChanged();
    return warning;
}

// A snapshot's sheets are of the card folder it was taken from, on the day it was taken.
SheetsOrigin MainWindow::sheetsOrigin() const
{
    SheetsOrigin origin = DocumentOrigin(m_document);
    if (const std::optional<SnapshotOrigin> snapshot = SnapshotOriginIn(m_snapshotRoot, m_document.fileName)) {
        // Named as the file in the card folder it was taken from, not in the store's dated folder.
        origin.effectsFileName = "/" + snapshot->cardFolder.value_or(snapshot->name) + "/Effects3.br1";
        origin.day = {snapshot->stamp.year, snapshot->stamp.month, snapshot->stamp.day};
    }
    return origin;
}

void MainWindow::updateActionState()
{
    m_commands->setSheetOutputEnabled(m_output->hasSheets());
    m_commands->setFileCommandsEnabled(!m_document.fileName.empty(), m_snapshotCommands->canPutBack());
}

// "BR0/Effects3.br1 - Sheetlark": the folder and the name tell two cards' files apart in a task bar; a
// snapshot says its card and time: "Snapshot 2026-12-17 08:49 (MICRO_BR) - Sheetlark".
void MainWindow::showTitle()
{
    if (m_document.fileName.empty()) {
        setWindowTitle(QStringLiteral("Sheetlark"));
        return;
    }
    if (const std::optional<SnapshotOrigin> snapshot = SnapshotOriginIn(m_snapshotRoot, m_document.fileName)) {
        setWindowTitle(SnapshotText(*snapshot) + QStringLiteral(" - Sheetlark"));
        return;
    }
    setWindowTitle(QString::fromStdString(FolderAndFileName(m_document.fileName)) + QStringLiteral(" - Sheetlark"));
}

void MainWindow::showChosenPatch()
{
    const std::optional<PatchPosition> chosen = m_browser->chosenPatch();
    if (!chosen)
        return;
    showPatch(*chosen);
    m_browser->focusFrontList();
}

void MainWindow::showPatch(PatchPosition position)
{
    m_output->setShownVersion({});
    m_pane->showSheet(m_document.Sheet(position));
    refreshHistory();
    m_commands->setCompareEnabled(true);
    if (m_compareWindow)
        m_compareWindow->followChosenPatch(position);
}

void MainWindow::choosePatch(PatchPosition position)
{
    m_browser->selectPatch(position);
    showPatch(position);
}

void MainWindow::showFoundPatch(PatchPosition position, TextMark match)
{
    choosePatch(position);
    m_pane->markText(match);
}

// Ctrl+C copies the pane's selection while the pane has the focus; in a patch list, where a row
// is no text to copy, it copies the sheet the list shows.
void MainWindow::copyFocused()
{
    if (m_browser->hasListFocus())
        copyShownSheet();
    else
        m_pane->copySelection();
}

// The pane's text as it stands (the user may have edited it), and a note of which patch it is.
void MainWindow::copyShownSheet()
{
    if (!m_pane->hasText())
        return;
    m_pane->copyWholeSheet();
    const std::optional<PatchPosition> chosen = m_browser->chosenPatch();
    if (const PatchRecord* record = chosen ? m_document.Record(*chosen) : nullptr)
        m_statusBar->setSimpleText(
            QStringLiteral("Copied ") + QString::fromStdString(PatchTitle(chosen->bank, chosen->number, *record)));
}

void MainWindow::openFindBar()
{
    m_findBar->open();
}

void MainWindow::comparePatches()
{
    const std::optional<PatchPosition> chosen = m_browser->chosenPatch();
    if (!chosen)
        return;
    CompareWindow& compare = compareWindow();
    compare.compareWithinOpenFile(*chosen);
    compare.present();
}

// The open file beside a snapshot of it, patch by patch.
void MainWindow::compareWithSnapshot(const QString& snapshotFile)
{
    RunGuarded([this, &snapshotFile] {
        CompareWindow& compare = compareWindow();
        compare.compareWithFile(snapshotFile, m_browser->chosenPatch().value_or(PatchPosition {}));
        compare.present();
    });
}

void MainWindow::showCardChanges(const CardChanges& changes)
{
    m_messageBar->showMessage(MessageBar::Kind::Information, CardChangesText(changes), QStringLiteral("&Compare"),
        [this, changes] { compareCardWithSnapshot(changes); });
}

// The card's file is opened first when another is shown; one that no longer opens says why instead.
void MainWindow::compareCardWithSnapshot(const CardChanges& changes)
{
    if (m_document.fileName != changes.effectsFile)
        openNativeFile(changes.effectsFile);
    if (m_document.fileName == changes.effectsFile)
        compareWithSnapshot(QFile::decodeName(changes.snapshotFile.c_str()));
}

void MainWindow::compareWithFile()
{
    RunGuarded([this] {
        const std::optional<PatchPosition> chosen = m_browser->chosenPatch();
        if (!chosen)
            return;
        CompareWindow& compare = compareWindow();
        compare.present();
        compare.compareWithOtherFile(*chosen);
    });
}

// The History beside the sheet; the window grows by its width where the screen has room, so that the
// sheet keeps its own.
void MainWindow::setHistoryShown(bool shown)
{
    if (shown == !m_history->isHidden())
        return;
    const int panelWidth = m_history->width();
    m_history->setVisible(shown);
    if (shown) {
        const QScreen* desktop = screen();
        const int room = desktop ? desktop->availableGeometry().width() - kFrameAllowance.width() : width();
        resize(std::min(width() + panelWidth, std::max(room, width())), height());
        refreshHistory();
    } else {
        resize(std::max(width() - panelWidth, minimumWidth()), height());
        if (const std::optional<PatchPosition> chosen = m_browser->chosenPatch())
            showPatch(*chosen);
    }
}

// The chosen patch's history, read again whenever another patch or file is shown while it is open.
void MainWindow::refreshHistory()
{
    if (m_history->isHidden())
        return;
    RunGuarded([this] {
        const std::optional<PatchPosition> chosen = m_browser->chosenPatch();
        if (m_document.fileName.empty() || !chosen || !m_document.Record(*chosen)) {
            m_history->showHint(QStringLiteral("Open an effects file and choose a patch: its versions in the "
                                               "card's snapshots show here, newest first."));
            return;
        }
        HistoryRequest request;
        request.position = *chosen;
        request.patchName = QString::fromStdString(m_document.CaptionedRow(*chosen));
        request.cardKey = m_snapshotCommands->shownCardKey().value_or("");
        if (!SnapshotCardKeyIn(m_snapshotRoot, m_document.fileName)) {
            request.presentFile = m_document.fileName;
            request.onCard = m_cards.isOnCard(QFile::decodeName(m_document.fileName.c_str()));
        }
        m_history->showHistoryOf(request);
    });
}

// A snapshot's version in place of the file's sheet; Copy, Print and Save Sheets As act on it until
// another patch or file is shown.
void MainWindow::showVersion(const ShownVersion& version)
{
    m_output->setShownVersion(version.document);
    m_pane->showSheet(version.document->Sheet(version.position));
    m_pane->markLines(version.changedLines);
    m_commands->setSheetOutputEnabled(m_output->hasSheets());
}

void MainWindow::showPresent(PatchPosition position, const std::optional<PatchRecord>& before)
{
    m_output->setShownVersion({});
    m_pane->showSheet(m_document.Sheet(position));
    if (before)
        m_pane->markLines(ChangedLines(m_document, position, *before));
    m_commands->setSheetOutputEnabled(m_output->hasSheets());
}

CompareWindow& MainWindow::compareWindow()
{
    if (!m_compareWindow) {
        m_compareWindow = new CompareWindow(
            m_document, m_openDialog,
            [this](const QString& fileName) {
                return FileRole {SnapshotOriginIn(m_snapshotRoot, QFile::encodeName(fileName).toStdString()),
                    m_cards.isOnCard(fileName)};
            },
            m_snapshotRoot, this);
        connect(m_compareWindow, &CompareWindow::patchWanted, this, &MainWindow::choosePatch);
        connect(this, &MainWindow::documentChanged, m_compareWindow, &CompareWindow::documentChanged);
    }
    return *m_compareWindow;
}

void MainWindow::restoreStartSize()
{
    const QScreen* desktop = screen();
    resize(desktop ? FittedStartSize(desktop->availableGeometry(), m_startSize) : m_startSize);
}

void MainWindow::openManual()
{
    const QUrl address = ManualAddress();
    if (!m_urlOpener.open(address))
        m_messageBar->showMessage(MessageBar::Kind::Error,
            QStringLiteral("Cannot show the manual: %1 could not be opened.")
                .arg(address.isLocalFile() ? Quoted(address.toLocalFile()) : address.toString()));
}

void MainWindow::showAbout()
{
    auto* about = findChild<AboutBox*>(QString(), Qt::FindDirectChildrenOnly);
    if (!about)
        about = new AboutBox(
            QStringLiteral("Version ") + QString::fromLatin1(kVersion.data(), static_cast<qsizetype>(kVersion.size())),
            this);
    about->exec();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (DroppedFile(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const std::optional<std::string> file = DroppedFile(event->mimeData());
    if (!file) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    openNativeFile(*file);
}

// Asking whether a file exists on a network or FUSE volume whose server hangs would hang the window;
// only files on volumes backed by a device are looked at.
bool MainWindow::isOnAnsweringVolume(const QString& fileName)
{
    return m_cards.isOnDeviceVolume(fileName);
}

} // namespace sheetlark
