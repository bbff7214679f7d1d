// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/compare/CompareWindow.h"

#include <algorithm>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPoint>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

#include "app/compare/ComparisonModel.h"
#include "app/compare/PatchChanges.h"
#include "app/platform/Application.h"
#include "app/platform/DisplayPath.h"
#include "app/platform/OpenDialog.h"
#include "app/platform/PixelFont.h"
#include "catalog/ShownDocument.h"
#include "sheets/PatchSheet.h"
#include "sheets/SheetComparison.h"

namespace sheetlark {

namespace {

constexpr QSize kStartSize(780, 560);
// Room for the window manager's frame and title bar around the client area.
constexpr QSize kFrameAllowance(16, 48);
// The summary shows this many differing patches before it scrolls, so that the sides keep their room.
constexpr int kSummaryRows = 4;

QVariant PositionData(PatchPosition position)
{
    return QPoint(position.bank, position.number);
}

PatchPosition PositionOf(const QVariant& data)
{
    const QPoint point = data.toPoint();
    return {point.x(), point.y()};
}

QString LocalName(const std::string& fileName)
{
    return QFile::decodeName(QByteArray::fromStdString(fileName));
}

// A screen reader meets the window as a window (a frame), as it meets the main window, not as a pane
// of the application. The accessibility cache owns the interface.
QAccessibleInterface* WindowAccessible(const QString& className, QObject* object)
{
    if (className != QLatin1String("sheetlark::CompareWindow") || !object || !object->isWidgetType())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
}

// "2 patches differ", "1 patch differs".
QString DifferingCountText(int count)
{
    return count == 1 ? QStringLiteral("1 patch differs:") : QStringLiteral("%1 patches differ:").arg(count);
}

} // namespace

CompareWindow::CompareWindow(const EffectsDocument& document, OpenDialog& openDialog, RoleOf roleOf,
    std::filesystem::path snapshotRoot, QWidget* parent)
    : QWidget(parent, Qt::Window), m_document(document), m_openDialog(openDialog),
      m_snapshotRoot(std::move(snapshotRoot)), m_roleOf(std::move(roleOf)), m_current(document),
      m_model(new ComparisonModel(this)), m_rightPatch(new QComboBox),
      m_otherFileButton(new QPushButton(QStringLiteral("Other File..."))),
      m_openFileButton(new QPushButton(QStringLiteral("This File"))), m_message(new QLabel), m_summary(new QLabel),
      m_differing(new QListWidget), m_view(new QTableView),
      m_onlyDifferences(new QCheckBox(QStringLiteral("&Only differences"))),
      m_swap(new QPushButton(QStringLiteral("&Swap Sides"))), m_copy(new QPushButton(QStringLiteral("Copy")))
{
    static const bool accessibleAsWindow = [] {
        QAccessible::installFactory(WindowAccessible);
        return true;
    }();
    Q_UNUSED(accessibleAsWindow)
    setObjectName(QStringLiteral("CompareWindow"));
    setWindowTitle(QStringLiteral("Compare Patches"));
    setAccessibleName(windowTitle());
    const QFont sheetFont = PixelFont(QStringLiteral("Courier New"), 13);

    m_rightPatch->setObjectName(QStringLiteral("RightPatch"));
    m_rightPatch->setFont(sheetFont);
    m_rightPatch->setMaxVisibleItems(20);
    m_otherFileButton->setObjectName(QStringLiteral("OtherFileButton"));
    m_otherFileButton->setToolTip(QStringLiteral("Compare with the same patch of another effects file"));
    m_openFileButton->setObjectName(QStringLiteral("OpenFileButton"));
    m_openFileButton->setToolTip(QStringLiteral("Compare with a patch of the open file"));
    m_message->setObjectName(QStringLiteral("CompareMessage"));
    m_message->setWordWrap(true);
    m_summary->setObjectName(QStringLiteral("CompareSummary"));
    m_differing->setObjectName(QStringLiteral("DifferingPatches"));
    m_differing->setAccessibleName(QStringLiteral("Differing patches"));
    m_differing->setFont(sheetFont);
    m_differing->setToolTip(QStringLiteral("The patches whose sheets differ, with their changes"));
    m_summary->setBuddy(m_differing);

    m_model->setPalette(palette());
    m_view->setObjectName(QStringLiteral("ComparisonView"));
    m_view->setAccessibleName(QStringLiteral("Comparison"));
    m_view->setModel(m_model);
    m_view->setFont(sheetFont);
    m_view->setShowGrid(false);
    m_view->setWordWrap(false);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionMode(QAbstractItemView::NoSelection);
    m_view->setFocusPolicy(Qt::StrongFocus);
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_view->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_onlyDifferences->setObjectName(QStringLiteral("OnlyDifferences"));
    m_swap->setObjectName(QStringLiteral("SwapSides"));
    m_swap->setToolTip(QStringLiteral("Put each side in the other's place"));
    m_copy->setObjectName(QStringLiteral("CopyComparison"));
    m_copy->setToolTip(QStringLiteral("Copy the differences as text"));
    auto* close = new QPushButton(QStringLiteral("Close"));
    close->setObjectName(QStringLiteral("CloseComparison"));

    auto* chooser = new QHBoxLayout;
    chooser->addWidget(new QLabel(QStringLiteral("Compare with:")));
    chooser->addWidget(m_rightPatch, 1);
    chooser->addWidget(m_otherFileButton);
    chooser->addWidget(m_openFileButton);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_onlyDifferences);
    buttons->addStretch(1);
    buttons->addWidget(m_swap);
    buttons->addWidget(m_copy);
    buttons->addWidget(close);
    auto* page = new QVBoxLayout(this);
    page->addLayout(chooser);
    page->addWidget(m_message);
    page->addWidget(m_summary);
    page->addWidget(m_differing);
    page->addWidget(m_view, 1);
    page->addLayout(buttons);

    connect(m_rightPatch, &QComboBox::activated, this, &CompareWindow::pickOtherPatch);
    connect(m_otherFileButton, &QPushButton::clicked, this, [this] { RunGuarded([this] { askForOtherFile(); }); });
    connect(m_openFileButton, &QPushButton::clicked, this, &CompareWindow::returnToOpenFile);
    connect(m_differing, &QListWidget::currentItemChanged, this, &CompareWindow::pickDifferingPatch);
    connect(m_onlyDifferences, &QCheckBox::toggled, m_model, &ComparisonModel::setOnlyDifferences);
    connect(m_swap, &QPushButton::clicked, this, &CompareWindow::swapSides);
    connect(m_copy, &QPushButton::clicked, this, &CompareWindow::copyComparison);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);
    connect(m_model, &QAbstractItemModel::modelReset, this, &CompareWindow::spanHunkHeaders);

    resize(kStartSize);
    showMessage({});
    fillOtherPatches();
    fillDifferingPatches();
}

CompareWindow::~CompareWindow() = default;

void CompareWindow::present()
{
    if (!isVisible())
        placeOverParent();
    show();
    raise();
    activateWindow();
}

// Centred over the main window and kept whole, frame included, inside the screen that one is on: at a
// large scale a screen may be smaller than the window's start size.
void CompareWindow::placeOverParent()
{
    const QWidget* main = parentWidget();
    const QScreen* desktop = main ? main->screen() : screen();
    if (!desktop)
        return;
    const QRect available = desktop->availableGeometry();
    resize(size().boundedTo((available.size() - kFrameAllowance).expandedTo(minimumSizeHint())));
    QRect frame(QPoint(), size() + kFrameAllowance);
    frame.moveCenter(main ? main->frameGeometry().center() : available.center());
    frame.moveLeft(std::max(available.left(), std::min(frame.left(), available.right() + 1 - frame.width())));
    frame.moveTop(std::max(available.top(), std::min(frame.top(), available.bottom() + 1 - frame.height())));
    move(frame.topLeft());
}

void CompareWindow::followChosenPatch(PatchPosition position)
{
    m_chosen = position;
    // Against another file the other side is the same patch of that file; within the open file it is
    // the patch the user chose here, which a new choice in the main window must not take away.
    if (m_otherFile)
        m_other = position;
    showPair();
}

void CompareWindow::compareWithinOpenFile(PatchPosition chosen)
{
    m_otherFile.reset();
    m_swapped = false;
    showMessage({});
    readOpenFileAgain();
    m_chosen = chosen;
    m_other = m_otherPatchChosen.value_or(firstDifferingPatch(chosen));
    fillOtherPatches();
    fillDifferingPatches();
    showPair();
}

void CompareWindow::compareWithOtherFile(PatchPosition chosen)
{
    m_chosen = chosen;
    showPair();
    askForOtherFile();
}

void CompareWindow::documentChanged()
{
    m_current = m_document;
    fillOtherPatches();
    fillDifferingPatches();
    showPair();
}

// A comparison of two patches names both, first side first; one of two files names the patch as the
// printer's --diff FIRST SECOND does, by its row in the second file.
QString CompareWindow::comparisonText() const
{
    const Pair pair = shownPair();
    std::string header = pair.second.document->CaptionedRow(pair.second.position);
    if (!m_otherFile && !(m_chosen == m_other))
        header = pair.first.document->CaptionedRow(pair.first.position) + " -> " + header;
    return QString::fromStdString(ComparisonText(header, m_model->firstLines(), m_model->secondLines()));
}

// Plain text only, as the pane's Copy gives it.
void CompareWindow::copyComparison()
{
    auto* copied = new QMimeData; // the clipboard takes it
    copied->setText(comparisonText());
    QApplication::clipboard()->setMimeData(copied);
}

void CompareWindow::swapSides()
{
    m_swapped = !m_swapped;
    fillDifferingPatches();
    showPair();
}

void CompareWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        m_model->setPalette(palette());
    QWidget::changeEvent(event);
}

CompareWindow::Pair CompareWindow::shownPair() const
{
    const Side shown {&m_current, m_chosen, m_otherFile ? m_sides.shownWord : QString()};
    const Side other {&otherDocument(), m_other, m_otherFile ? m_sides.otherWord : QString()};
    const bool otherFirst = (m_otherFile && m_sides.otherFirst) != m_swapped;
    return otherFirst ? Pair {other, shown} : Pair {shown, other};
}

// "This file: GT 001  CLEAN" over "Card now"; within one file the row alone names the side.
SideName CompareWindow::sideTitle(const Side& side) const
{
    const QString row = QString::fromStdString(side.document->CaptionedRow(side.position));
    const QString fileName = LocalName(side.document->fileName);
    const SideName name = SideNameOf(fileName, m_roleOf(fileName));
    const QString heading = side.word.isEmpty() ? row : side.word + QStringLiteral(": ") + row;
    return {heading + QLatin1Char('\n') + name.text, name.toolTip};
}

const EffectsDocument& CompareWindow::otherDocument() const
{
    return m_otherFile ? *m_otherFile : m_current;
}

// The main window keeps what it loaded; the file may have changed on disk since. A file that cannot
// be read now is compared as it was loaded, and the window says so.
void CompareWindow::readOpenFileAgain()
{
    m_current = m_document;
    if (m_document.fileName.empty())
        return;
    EffectsDocument again;
    const EffectsLoadResult load = LoadShownDocument(m_snapshotRoot, m_document.fileName, again);
    if (!load.opened) {
        showMessage(QStringLiteral("Cannot read \"%1\" again: %2; compared as it was opened.")
                        .arg(DisplayPath(LocalName(m_document.fileName)), QString::fromStdString(load.ErrorText())));
        return;
    }
    m_current = std::move(again);
}

PatchPosition CompareWindow::firstDifferingPatch(PatchPosition chosen) const
{
    const SheetLines chosenSheet = m_current.Sheet(chosen);
    for (const FileSheet& sheet : FileSheets(m_current.View())) {
        if (SheetsDiffer(chosenSheet, sheet.lines))
            return {sheet.bank, sheet.number};
    }
    return chosen;
}

void CompareWindow::spanHunkHeaders()
{
    m_view->clearSpans();
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (m_model->isHunkHeader(row))
            m_view->setSpan(row, 0, 1, 2);
    }
}

void CompareWindow::fillOtherPatches()
{
    const QSignalBlocker quiet(m_rightPatch);
    m_rightPatch->clear();
    for (const FileSheet& sheet : FileSheets(otherDocument().View()))
        m_rightPatch->addItem(QString::fromStdString(sheet.listRow), PositionData({sheet.bank, sheet.number}));
    m_openFileButton->setEnabled(m_otherFile.has_value());
}

// Each differing patch by its row in the second file, with its changes from the first side to the
// second in the history's words: "GT 001  CLEAN: Volume 70 -> 55".
void CompareWindow::fillDifferingPatches()
{
    const QSignalBlocker quiet(m_differing);
    m_differing->clear();
    m_summary->setVisible(m_otherFile.has_value());
    m_differing->setVisible(m_otherFile.has_value());
    if (!m_otherFile)
        return;
    const Pair pair = shownPair();
    const EffectsDocument& first = *pair.first.document;
    const EffectsDocument& second = *pair.second.document;
    const std::vector<FileSheet> secondSheets = FileSheets(second.View());
    for (const std::size_t s : DifferingSheets(FileSheets(first.View()), secondSheets)) {
        const PatchPosition position {secondSheets[s].bank, secondSheets[s].number};
        std::string text = secondSheets[s].listRow;
        if (const std::string changes = PatchChangesText(first, second, position); !changes.empty())
            text += ": " + changes;
        auto* item = new QListWidgetItem(QString::fromStdString(text), m_differing);
        item->setData(Qt::UserRole, PositionData(position));
        item->setToolTip(item->text());
    }
    const int count = m_differing->count();
    m_summary->setText(count == 0 ? QStringLiteral("No patch of the two files differs.") : DifferingCountText(count));
    m_differing->setVisible(count > 0);
    const int rows = std::min(count, kSummaryRows);
    m_differing->setFixedHeight(rows * m_differing->sizeHintForRow(0) + 2 * m_differing->frameWidth()
        + m_differing->horizontalScrollBar()->sizeHint().height());
}

// Against another file the window opens on a difference: the chosen patch when it differs, else the
// first patch that does.
void CompareWindow::openOnADifference()
{
    if (m_differing->count() == 0)
        return;
    for (int row = 0; row < m_differing->count(); ++row) {
        if (PositionOf(m_differing->item(row)->data(Qt::UserRole)) == m_chosen)
            return;
    }
    m_chosen = m_other = PositionOf(m_differing->item(0)->data(Qt::UserRole));
    showPair();
    emit patchWanted(m_chosen);
}

void CompareWindow::showPair()
{
    const Pair pair = shownPair();
    m_model->setSheets(pair.first.document->Sheet(pair.first.position),
        pair.second.document->Sheet(pair.second.position), sideTitle(pair.first), sideTitle(pair.second));
    m_copy->setEnabled(m_model->sheetsDiffer());

    const QSignalBlocker quietCombo(m_rightPatch);
    m_rightPatch->setCurrentIndex(m_rightPatch->findData(PositionData(m_other)));
    const QSignalBlocker quietList(m_differing);
    m_differing->setCurrentRow(-1);
    for (int row = 0; row < m_differing->count(); ++row) {
        if (PositionOf(m_differing->item(row)->data(Qt::UserRole)) == m_chosen)
            m_differing->setCurrentRow(row);
    }
}

void CompareWindow::pickOtherPatch(int row)
{
    m_other = PositionOf(m_rightPatch->itemData(row));
    if (m_otherFile)
        m_chosen = m_other;
    else
        m_otherPatchChosen = m_other;
    showPair();
    if (m_otherFile)
        emit patchWanted(m_chosen);
}

void CompareWindow::pickDifferingPatch()
{
    const QListWidgetItem* item = m_differing->currentItem();
    if (!item)
        return;
    m_chosen = m_other = PositionOf(item->data(Qt::UserRole));
    showPair();
    emit patchWanted(m_chosen);
}

void CompareWindow::askForOtherFile()
{
    if (!m_openDialog.exec(this, EffectsFileRequest(QFileInfo(LocalName(m_document.fileName)).absolutePath())))
        return;
    compareWithFile(m_openDialog.acceptedFileName(), m_chosen);
}

void CompareWindow::compareWithFile(const QString& fileName, PatchPosition chosen)
{
    m_chosen = chosen;
    EffectsDocument other;
    const EffectsLoadResult load = LoadShownDocument(m_snapshotRoot, QFile::encodeName(fileName).toStdString(), other);
    if (!load.opened) {
        showMessage(QStringLiteral("Cannot open \"%1\": %2")
                        .arg(DisplayPath(fileName), QString::fromStdString(load.ErrorText())));
        return;
    }
    showMessage({});
    readOpenFileAgain();
    const QString quoted = QLatin1Char('"') + DisplayPath(fileName) + QLatin1Char('"');
    if (const std::string warning = WrongSizeWarning(quoted.toStdString(), load.fileSize); !warning.empty())
        showMessage(Capitalised(QString::fromStdString(warning)) + QLatin1Char('.'));
    m_sides = ArrangeFileSides(m_roleOf(LocalName(m_current.fileName)), m_roleOf(fileName));
    m_swapped = false;
    m_otherFile = std::move(other);
    m_other = m_chosen;
    fillOtherPatches();
    fillDifferingPatches();
    showPair();
    openOnADifference();
}

void CompareWindow::returnToOpenFile()
{
    compareWithinOpenFile(m_chosen);
}

void CompareWindow::showMessage(const QString& message)
{
    m_message->setText(message);
    m_message->setVisible(!message.isEmpty());
}

} // namespace sheetlark
