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
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

#include "app/compare/ComparisonModel.h"
#include "app/platform/Application.h"
#include "app/platform/OpenDialog.h"
#include "app/window/PixelFont.h"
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

CompareWindow::CompareWindow(const EffectsDocument& document, OpenDialog& openDialog, QWidget* parent)
    : QWidget(parent, Qt::Window), m_document(document), m_openDialog(openDialog), m_model(new ComparisonModel(this)),
      m_rightPatch(new QComboBox), m_otherFileButton(new QPushButton(QStringLiteral("Other File..."))),
      m_openFileButton(new QPushButton(QStringLiteral("This File"))), m_message(new QLabel),
      m_differing(new QListWidget), m_view(new QTableView),
      m_onlyDifferences(new QCheckBox(QStringLiteral("Only differences"))),
      m_copy(new QPushButton(QStringLiteral("Copy")))
{
    setObjectName(QStringLiteral("CompareWindow"));
    setWindowTitle(QStringLiteral("Compare Patches"));
    const QFont sheetFont = pixelFont(QStringLiteral("Courier New"), 13);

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

    connect(m_rightPatch, &QComboBox::activated, this, &CompareWindow::pickRightPatch);
    connect(m_otherFileButton, &QPushButton::clicked, this, [this] { runGuarded([this] { askForOtherFile(); }); });
    connect(m_openFileButton, &QPushButton::clicked, this, &CompareWindow::returnToOpenFile);
    connect(m_differing, &QListWidget::currentItemChanged, this, &CompareWindow::pickDifferingPatch);
    connect(m_onlyDifferences, &QCheckBox::toggled, m_model, &ComparisonModel::setOnlyDifferences);
    connect(m_copy, &QPushButton::clicked, this, &CompareWindow::copyComparison);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    resize(kStartSize);
    showMessage({});
    fillRightPatches();
    fillDifferingPatches();
}

CompareWindow::~CompareWindow() = default;

void CompareWindow::followChosenPatch(PatchPosition position)
{
    m_left = position;
    // Against another file the right side is the same patch of that file; within the open file it is
    // the patch the user chose here, which a new choice on the left must not take away.
    if (m_otherFile)
        m_right = position;
    showPair();
}

void CompareWindow::compareWithinOpenFile(PatchPosition left, PatchPosition right)
{
    m_otherFile.reset();
    showMessage({});
    m_left = left;
    m_right = right;
    fillRightPatches();
    fillDifferingPatches();
    showPair();
}

void CompareWindow::compareWithOtherFile(PatchPosition left)
{
    m_left = left;
    showPair();
    askForOtherFile();
}

void CompareWindow::documentChanged()
{
    fillRightPatches();
    fillDifferingPatches();
    showPair();
}

QString CompareWindow::comparisonText() const
{
    const std::string header = rightDocument().captionedRow(m_right);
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

const EffectsDocument& CompareWindow::rightDocument() const
{
    return m_otherFile ? *m_otherFile : m_document;
}

void CompareWindow::fillRightPatches()
{
    const QSignalBlocker quiet(m_rightPatch);
    m_rightPatch->clear();
    for (const FileSheet& sheet : FileSheets(rightDocument().view()))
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
    const std::vector<FileSheet> oldSheets = FileSheets(m_document.view());
    const std::vector<FileSheet> newSheets = FileSheets(m_otherFile->view());
    for (const std::size_t s : DifferingSheets(oldSheets, newSheets)) {
        auto* item = new QListWidgetItem(QString::fromStdString(newSheets[s].listRow), m_differing);
        item->setData(Qt::UserRole, PositionData({newSheets[s].bankIndex, newSheets[s].patchNumber}));
    }
    if (m_differing->count() == 0)
        showMessage(QStringLiteral("No patch of the two files differs."));
}

void CompareWindow::showPair()
{
    const EffectsDocument& right = rightDocument();
    m_model->setSheets(m_document.sheet(m_left), right.sheet(m_right), sideTitle("Old", m_document, m_left),
        sideTitle("New", right, m_right));
    m_copy->setEnabled(m_model->sheetsDiffer());

    const QSignalBlocker quietCombo(m_rightPatch);
    m_rightPatch->setCurrentIndex(m_rightPatch->findData(PositionData(m_right)));
    const QSignalBlocker quietList(m_differing);
    m_differing->setCurrentRow(-1);
    for (int row = 0; row < m_differing->count(); ++row) {
        if (PositionOf(m_differing->item(row)->data(Qt::UserRole)) == m_left)
            m_differing->setCurrentRow(row);
    }
}

void CompareWindow::pickRightPatch(int row)
{
    m_right = PositionOf(m_rightPatch->itemData(row));
    if (m_otherFile)
        m_left = m_right;
    showPair();
    if (m_otherFile)
        emit patchWanted(m_left);
}

void CompareWindow::pickDifferingPatch()
{
    const QListWidgetItem* item = m_differing->currentItem();
    if (!item)
        return;
    m_left = m_right = PositionOf(item->data(Qt::UserRole));
    showPair();
    emit patchWanted(m_left);
}

void CompareWindow::askForOtherFile()
{
    m_openDialog.proposeEffectsFile(QFileInfo(LocalName(m_document.fileName)).absolutePath());
    if (!m_openDialog.exec(this))
        return;
    compareWithFile(m_openDialog.acceptedFileName(), m_left);
}

void CompareWindow::compareWithFile(const QString& fileName, PatchPosition left)
{
    m_left = left;
    EffectsDocument other;
    const EffectsLoadResult load = LoadEffectsDocument(QFile::encodeName(fileName).toStdString(), other);
    if (!load.opened) {
        showMessage(QStringLiteral("Cannot open \"%1\": %2").arg(fileName, QString::fromStdString(load.ErrorText())));
        return;
    }
    showMessage({});
    if (const std::string wrongSize = WrongSizeText(load.fileSize); !wrongSize.empty())
        showMessage(QStringLiteral("\"%1\" %2.").arg(fileName, QString::fromStdString(wrongSize)));
    m_otherFile = std::move(other);
    m_right = m_left;
    fillRightPatches();
    fillDifferingPatches();
    showPair();
}

void CompareWindow::returnToOpenFile()
{
    compareWithinOpenFile(m_left, m_right);
}

void CompareWindow::showMessage(const QString& message)
{
    m_message->setText(message);
    m_message->setVisible(!message.isEmpty());
}

QString CompareWindow::sideTitle(const char* side, const EffectsDocument& document, PatchPosition position) const
{
    const QString row = QString::fromStdString(document.captionedRow(position));
    return QString::fromLatin1(side) + QStringLiteral(": ") + row + QLatin1Char('\n')
        + QString::fromStdString(FolderAndFileName(document.fileName));
}

} // namespace sheetlark
