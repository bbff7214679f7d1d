// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/snapshots/SnapshotPicker.h"

#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/platform/DisplayPath.h"
#include "app/snapshots/SnapshotService.h"
#include "sheets/DisplayText.h"

namespace sheetlark {

namespace {

constexpr QSize kStartSize(460, 360);

enum Column { CardColumn, TakenColumn, FolderColumn };

} // namespace

SnapshotPicker::SnapshotPicker(QWidget* parent, const SnapshotPickerPurpose& purpose)
    : QDialog(parent), m_list(new QTreeWidget), m_message(new QLabel), m_open(new QPushButton(purpose.chooseText))
{
    setObjectName(QStringLiteral("SnapshotPicker"));
    setWindowTitle(purpose.title);
    m_list->setObjectName(QStringLiteral("SnapshotList"));
    m_list->setAccessibleName(QStringLiteral("Snapshots, newest first"));
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({QStringLiteral("Card"), QStringLiteral("Taken"), QStringLiteral("From folder")});
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_message->setObjectName(QStringLiteral("SnapshotMessage"));
    m_message->setWordWrap(true);
    m_message->setTextFormat(Qt::PlainText);
    m_open->setObjectName(QStringLiteral("OpenSnapshotButton"));
    m_open->setDefault(true);
    auto* browse = new QPushButton(QStringLiteral("&Browse Folder..."));
    browse->setObjectName(QStringLiteral("BrowseSnapshots"));
    browse->setToolTip(QStringLiteral("Open an effects file in the snapshot store with the file dialog"));
    browse->setVisible(purpose.offerBrowse);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(browse);
    buttons->addStretch(1);
    buttons->addWidget(m_open);
    buttons->addWidget(cancel);
    auto* page = new QVBoxLayout(this);
    page->addWidget(m_message);
    page->addWidget(m_list, 1);
    page->addLayout(buttons);
    resize(kStartSize);

    connect(m_list, &QTreeWidget::itemActivated, this, &SnapshotPicker::openChosen);
    connect(m_list, &QTreeWidget::currentItemChanged, this,
        [this](const QTreeWidgetItem* item) { m_open->setEnabled(item != nullptr); });
    connect(m_open, &QPushButton::clicked, this, &SnapshotPicker::openChosen);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(browse, &QPushButton::clicked, this, [this] {
        reject();
        emit browseWanted();
    });
}

void SnapshotPicker::showSnapshots(
    const std::vector<ListedSnapshot>& snapshots, const std::optional<std::string>& cardKey, const QString& emptyText)
{
    m_list->clear();
    QTreeWidgetItem* chosen = nullptr;
    for (const ListedSnapshot& snapshot : snapshots) {
        const SnapshotOrigin& origin = snapshot.origin;
        auto* item = new QTreeWidgetItem(m_list,
            {QString::fromStdString(FileSystemText(origin.CardName())), SnapshotTimeText(origin.stamp),
                origin.cardFolder ? QString::fromStdString(FileSystemText(*origin.cardFolder)) : QString()});
        const QString file = QFile::decodeName(snapshot.effectsFile.c_str());
        item->setData(CardColumn, Qt::UserRole, file);
        item->setToolTip(CardColumn, DisplayPath(file));
        if (!chosen && cardKey && origin.name == *cardKey)
            chosen = item;
    }
    if (!chosen)
        chosen = m_list->topLevelItem(0);
    m_list->setCurrentItem(chosen);
    m_open->setEnabled(chosen != nullptr);
    m_message->setText(emptyText);
    m_message->setVisible(chosen == nullptr);
    show();
    raise();
    activateWindow();
}

void SnapshotPicker::openChosen()
{
    const QTreeWidgetItem* item = m_list->currentItem();
    if (!item)
        return;
    accept();
    emit snapshotChosen(item->data(CardColumn, Qt::UserRole).toString());
}

} // namespace sheetlark
