// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/compare/CompareWindow.h"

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
#include <QShortcut>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

#include "app/compare/ComparisonModel.h"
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
constexpr int kDifferingListWidth = 190;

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

} // namespace

CompareWindow::CompareWindow(const EffectsDocument& document, OpenDialog& openDialog, RoleOf roleOf,
    std::filesystem::path snapshotRoot, QWidget* parent)
    : QWidget(parent, Qt::Window), m_document(document), m_openDialog(openDialog),
      m_snapshotRoot(std::move(snapshotRoot)), m_roleOf(std::move(roleOf)), m_current(document),
      m_model(new ComparisonModel(this)), m_rightPatch(new QComboBox),
      m_otherFileButton(new QPushButton(QStringLiteral("Other File..."))),
      m_openFileButton(new QPushButton(QStringLiteral("This File"))), m_message(new QLabel),
      m_differing(new QListWidget), m_view(new QTableView),
      m_onlyDifferences(new QCheckBox(QStringLiteral("&Only differences"))),
      m_copy(new QPushButton(QStringLiteral("Copy")))
{
    setObjectName(QStringLiteral("CompareWindow"));
    setWindowTitle(QStringLiteral("Compare Patches"));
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
    m_differing->setObjectName(QStringLiteral("DifferingPatches"));
    m_differing->setFont(sheetFont);
    m_differing->setFixedWidth(kDifferingListWidth);
    m_differing->setToolTip(QStringLiteral("The patches whose sheets differ"));

    m_model->setPalette(palette());
    m_view->setObjectName(QStringLiteral("ComparisonView"));
    m_view->setModel(m_model);
    m_view->setFont(sheetFont);
    m_view->setShowGrid(false);
    m_view->setWordWrap(false);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionMode(QAbstractItemView::NoSelection);
    m_view->setFocusPolicy(Qt::StrongFocus);
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_view->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_onlyDifferences->setObjectName(QStringLiteral("OnlyDifferences"));
    m_copy->setObjectName(QStringLiteral("CopyComparison"));
    m_copy->setToolTip(QStringLiteral("Copy the differences as text"));
    auto* close = new QPushButton(QStringLiteral("Close"));
    close->setObjectName(QStringLiteral("CloseComparison"));

    auto* chooser = new QHBoxLayout;
    chooser->addWidget(new QLabel(QStringLiteral("Compare with:")));
    chooser->addWidget(m_rightPatch, 1);
    chooser->addWidget(m_otherFileButton);
    chooser->addWidget(m_openFileButton);
    auto* sides = new QHBoxLayout;
    sides->addWidget(m_differing);
    sides->addWidget(m_view, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_onlyDifferences);
    buttons->addStretch(1);
    buttons->addWidget(m_copy);
    buttons->addWidget(close);
    auto* page = new QVBoxLayout(this);
    page->addLayout(chooser);
    page->addWidget(m_message);
    page->addLayout(sides, 1);
    page->addLayout(buttons);

    connect(m_rightPatch, &QComboBox::activated, this, &CompareWindow::pickOtherPatch);
    connect(m_otherFileButton, &QPushButton::clicked, this, [this] { RunGuarded([this] { askForOtherFile(); }); });
    connect(m_openFileButton, &QPushButton::clicked, this, &CompareWindow::returnToOpenFile);
    connect(m_differing, &QListWidget::currentItemChanged, this, &CompareWindow::pickDifferingPatch);
    connect(m_onlyDifferences, &QCheckBox::toggled, m_model, &ComparisonModel::setOnlyDifferences);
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
    m_otherIsOlder = false;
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

// A comparison of two patches names both, old first; one of two files names the patch as the
// printer's --diff does, by its row in the newer file.
QString CompareWindow::comparisonText() const
{
    std::string header = m_otherIsOlder ? m_current.CaptionedRow(m_chosen) : otherDocument().CaptionedRow(m_other);
    if (!m_otherFile && !(m_chosen == m_other))
        header = m_current.CaptionedRow(m_chosen) + " -> " + header;
    return QString::fromStdString(ComparisonText(header, m_model->oldLines(), m_model->newLines()));
}

// Plain text only, as the pane's Copy gives it.
void CompareWindow::copyComparison()
{
    auto* copied = new QMimeData; // the clipboard takes it
    copied->setText(comparisonText());
    QApplication::clipboard()->setMimeData(copied);
}

void CompareWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        m_model->setPalette(palette());
    QWidget::changeEvent(event);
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
            return {sheet.bankIndex, sheet.patchNumber};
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
        m_rightPatch->addItem(
            QString::fromStdString(sheet.listRow), PositionData({sheet.bankIndex, sheet.patchNumber}));
    m_openFileButton->setEnabled(m_otherFile.has_value());
}

void CompareWindow::fillDifferingPatches()
{
    const QSignalBlocker quiet(m_differing);
    m_differing->clear();
    m_differing->setVisible(m_otherFile.has_value());
    if (!m_otherFile)
        return;
    const std::vector<FileSheet> openSheets = FileSheets(m_current.View());
    const std::vector<FileSheet> otherSheets = FileSheets(m_otherFile->View());
    const std::vector<FileSheet>& newSheets = m_otherIsOlder ? openSheets : otherSheets;
    for (const std::size_t s : DifferingSheets(openSheets, otherSheets)) {
        auto* item = new QListWidgetItem(QString::fromStdString(newSheets[s].listRow), m_differing);
        item->setData(Qt::UserRole, PositionData({newSheets[s].bankIndex, newSheets[s].patchNumber}));
    }
    if (m_differing->count() == 0)
        showMessage(QStringLiteral("No patch of the two files differs."));
}

void CompareWindow::showPair()
{
    const EffectsDocument& other = otherDocument();
    if (m_otherIsOlder)
        m_model->setSheets(other.Sheet(m_other), m_current.Sheet(m_chosen), sideTitle("Old", other, m_other),
            sideTitle("New", m_current, m_chosen));
    else
        m_model->setSheets(m_current.Sheet(m_chosen), other.Sheet(m_other), sideTitle("Old", m_current, m_chosen),
            sideTitle("New", other, m_other));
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
    const QString openName = LocalName(m_current.fileName);
    m_otherIsOlder = IsOlderState(fileName, m_roleOf(fileName), openName, m_roleOf(openName));
    m_otherFile = std::move(other);
    m_other = m_chosen;
    fillOtherPatches();
    fillDifferingPatches();
    showPair();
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

SideName CompareWindow::sideTitle(const char* side, const EffectsDocument& document, PatchPosition position) const
{
    const QString row = QString::fromStdString(document.CaptionedRow(position));
    const SideName name = SideNameOf(LocalName(document.fileName), m_roleOf(LocalName(document.fileName)));
    return {QString::fromLatin1(side) + QStringLiteral(": ") + row + QLatin1Char('\n') + name.text, name.toolTip};
}

} // namespace sheetlark
