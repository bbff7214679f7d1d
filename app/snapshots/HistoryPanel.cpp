// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/snapshots/HistoryPanel.h"

#include <utility>

#include <QFile>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtConcurrent/QtConcurrentRun>
#include <QVBoxLayout>

#include "app/platform/Application.h"
#include "app/snapshots/SnapshotService.h"
#include "archive/SnapshotName.h"
#include "catalog/ShownDocument.h"
#include "catalog/StoreHistory.h"
#include "device/CardFiles.h"

namespace sheetlark {

namespace {

constexpr int kPanelWidth = 260;

// What reading a version gives back to the GUI thread: the version, or why it could not be read.
struct ReadVersion {
    std::optional<ShownVersion> version;
    QString error;
};

ReadVersion ReadSnapshotVersion(const std::filesystem::path& root, const std::filesystem::path& folder,
    PatchPosition position, const std::optional<PatchRecord>& before)
{
    const std::optional<std::string> file = FindEffectsFile(folder.string());
    if (!file)
        return {std::nullopt,
            QStringLiteral("The snapshot %1 holds no effects file.").arg(QFile::decodeName(folder.c_str()))};
    auto document = std::make_shared<EffectsDocument>();
    const EffectsLoadResult load = LoadShownDocument(root, *file, *document);
    if (!load.opened)
        return {std::nullopt,
            QStringLiteral("The snapshot cannot be read: %1.").arg(QString::fromStdString(load.ErrorText()))};
    ShownVersion version {document, position, {}};
    if (before)
        version.changedLines = ChangedLines(*document, position, *before);
    return {std::move(version), {}};
}

} // namespace

HistoryPanel::HistoryPanel(SnapshotRootResult root, QWidget* parent)
    : QFrame(parent), m_root(std::move(root)), m_heading(new QLabel), m_message(new QLabel), m_list(new QListWidget),
      m_compare(new QPushButton(QStringLiteral("&Compare With This File")))
{
    setObjectName(QStringLiteral("HistoryPanel"));
    setAccessibleName(QStringLiteral("History"));
    setFrameShape(QFrame::StyledPanel);
    setFixedWidth(kPanelWidth);
    m_heading->setObjectName(QStringLiteral("HistoryHeading"));
    m_heading->setWordWrap(true);
    m_heading->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    m_message->setObjectName(QStringLiteral("HistoryMessage"));
    m_message->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    m_message->setWordWrap(true);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_list->setObjectName(QStringLiteral("HistoryList"));
    m_list->setAccessibleName(QStringLiteral("Versions, newest first"));
    m_list->setWordWrap(true);
    m_list->setAlternatingRowColors(true);
    m_list->setSpacing(1);
    m_list->setTextElideMode(Qt::ElideNone);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_compare->setObjectName(QStringLiteral("HistoryCompare"));
    m_compare->setToolTip(QStringLiteral("Compare the chosen version with the shown file's sheet"));
    m_compare->setEnabled(false);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->addWidget(m_heading);
    column->addWidget(m_message);
    column->addWidget(m_list, 1);
    // Takes the room of the list while there is none, so that the sentences stay under the heading.
    column->addStretch(0);
    column->addWidget(m_compare);

    connect(m_list, &QListWidget::currentRowChanged, this, &HistoryPanel::chooseRow);
    connect(m_compare, &QPushButton::clicked, this, &HistoryPanel::compareChosen);
}

void HistoryPanel::showHint(const QString& hint)
{
    ++m_generation;
    m_waiting = false;
    m_rows.clear();
    m_list->clear();
    m_list->hide();
    m_compare->setEnabled(false);
    m_heading->clear();
    m_message->setText(hint);
    m_message->show();
    emit historyShown();
}

void HistoryPanel::showHistoryOf(const HistoryRequest& request)
{
    ++m_generation;
    m_request = request;
    m_heading->setText(QStringLiteral("History of %1").arg(request.patchName));
    if (m_root.root.empty()) {
        showRows(m_generation, {});
        return;
    }
    m_message->setText(QStringLiteral("Reading the snapshots..."));
    m_message->show();
    // A read cannot be stopped half-way: while one runs, only the newest request waits for it, so
    // that a patch walked past with the arrow keys is never read.
    m_waiting = true;
    if (!m_reading)
        startReading();
}

void HistoryPanel::startReading()
{
    m_waiting = false;
    m_reading = true;
    const std::uint64_t generation = m_generation;
    auto* watcher = new QFutureWatcher<StoreHistory>(this);
    connect(watcher, &QFutureWatcher<StoreHistory>::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        m_reading = false;
        if (m_waiting) {
            startReading();
            return;
        }
        RunGuarded([this, watcher, generation] { showRows(generation, watcher->result()); });
    });
    watcher->setFuture(QtConcurrent::run([store = SnapshotStore(m_root.root), request = m_request] {
        return ReadStoreHistory(store, {request.cardKey, request.position, request.presentFile});
    }));
}

void HistoryPanel::showRows(std::uint64_t generation, const StoreHistory& history)
{
    // A later request was made while this one was read: its answer is the one to show.
    if (generation != m_generation)
        return;
    const QSignalBlocker quiet(m_list);
    m_list->clear();
    m_compare->setEnabled(false);
    m_rows = HasSnapshot(history) ? HistoryRowsOf(history, m_request.onCard) : std::vector<HistoryRow> {};
    QStringList problems;
    if (m_root.root.empty())
        problems << QStringLiteral("No snapshot can be kept: %1.").arg(QString::fromStdString(m_root.error));
    else if (!HasSnapshot(history))
        problems << NoSnapshotText();
    if (!history.error.empty())
        problems << QString::fromStdString(history.error);
    for (const SkippedState& skipped : history.history.skipped)
        problems << QStringLiteral("Left out %1: %2")
                        .arg(QString::fromStdString(skipped.label), QString::fromStdString(skipped.reason));
    m_message->setText(problems.join(QLatin1Char('\n')));
    m_message->setVisible(!problems.isEmpty());

    for (const HistoryRow& row : m_rows) {
        const QString kind = row.kind.isEmpty() ? QString() : QStringLiteral("  ") + row.kind;
        auto* item = new QListWidgetItem(row.date + kind + QLatin1Char('\n') + row.summary, m_list);
        item->setData(Qt::AccessibleTextRole, row.accessibleName);
        item->setToolTip(row.summary);
    }
    m_list->setVisible(!m_rows.empty());
    emit historyShown();
}

const HistoryRow* HistoryPanel::chosenRow() const
{
    const int index = m_list->currentRow();
    if (index < 0 || static_cast<std::size_t>(index) >= m_rows.size())
        return nullptr;
    return &m_rows[static_cast<std::size_t>(index)];
}

void HistoryPanel::chooseRow()
{
    const HistoryRow* row = chosenRow();
    m_compare->setEnabled(row && !row->snapshotLabel.empty());
    if (!row)
        return;
    if (row->snapshotLabel.empty()) {
        emit presentChosen(m_request.position, row->before);
        return;
    }
    const std::uint64_t generation = m_generation;
    const int index = m_list->currentRow();
    auto* watcher = new QFutureWatcher<ReadVersion>(this);
    connect(watcher, &QFutureWatcher<ReadVersion>::finished, this, [this, watcher, generation, index] {
        // The list was filled again, or another row chosen, while the snapshot was read.
        if (generation == m_generation && index == m_list->currentRow()) {
            const ReadVersion read = watcher->result();
            if (read.version) {
                emit versionChosen(*read.version);
            } else {
                m_message->setText(read.error);
                m_message->show();
            }
        }
        watcher->deleteLater();
    });
    const std::filesystem::path folder = m_root.root / SafeFolderName(m_request.cardKey) / row->snapshotLabel;
    watcher->setFuture(
        QtConcurrent::run([root = m_root.root, folder, position = m_request.position, before = row->before] {
            return ReadSnapshotVersion(root, folder, position, before);
        }));
}

void HistoryPanel::compareChosen()
{
    RunGuarded([this] {
        const HistoryRow* row = chosenRow();
        if (!row || row->snapshotLabel.empty())
            return;
        const std::filesystem::path folder = m_root.root / SafeFolderName(m_request.cardKey) / row->snapshotLabel;
        if (const std::optional<std::string> file = FindEffectsFile(folder.string()))
            emit compareWanted(QFile::decodeName(file->c_str()));
    });
}

} // namespace sheetlark
