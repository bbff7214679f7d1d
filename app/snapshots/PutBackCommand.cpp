// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/snapshots/PutBackCommand.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include "app/cards/CardLocator.h"
#include "app/platform/Application.h"
#include "app/platform/DisplayPath.h"
#include "app/platform/UserNotice.h"
#include "app/platform/WaitCursor.h"
#include "app/snapshots/SnapshotPicker.h"
#include "app/snapshots/SnapshotService.h"
#include "archive/SnapshotOrigin.h"
#include "sheets/DisplayText.h"
#include "sheets/EffectsDocument.h"
#include "sheets/SheetComparison.h"

namespace sheetlark {

namespace {

QString Title()
{
    return QStringLiteral("Put Snapshot Back on the Card");
}

// Turns a path's bytes into a QString by Qt's local file-name encoding, the reverse of the
// encodeName used when planning.
QString Native(const std::string& path)
{
    return QFile::decodeName(path.c_str());
}

// The shown document with the patches of an effects file's bytes: compared with another made so, only
// the patches differ, since both are named and sung as the shown one.
EffectsDocument WithPatchesOf(const EffectsDocument& shown, std::span<const std::uint8_t> bytes)
{
    // Copying the shown document keeps its name, song and folder; only the banks are replaced, and
    // the parsed header is dropped.
    EffectsDocument document = shown;
    EffectsHeader header {};
    BanksFromBytes(bytes, document.banks, header);
    return document;
}

// The patches whose sheets differ, counted as the compare window lists them.
std::size_t DifferingPatches(const EffectsDocument& older, const EffectsDocument& newer)
{
    // Counts the patch sheets that DifferingSheets reports between the two files' views.
    return DifferingSheets(FileSheets(older.View()), FileSheets(newer.View())).size();
}

} // namespace

PutBackCommand::PutBackCommand(
    const EffectsDocument& document, CardLocator& cards, UserNotice& notice, SnapshotRootResult root, QWidget& window)
    : QObject(&window), m_document(document), m_cards(cards), m_notice(notice), m_root(std::move(root)),
      m_window(window)
{
    // The window is the Qt parent, so it deletes this object.
    setObjectName(QStringLiteral("PutBackCommand"));
}

PutBackCommand::~PutBackCommand() = default;

bool PutBackCommand::canPutBack() const
{
    // The target must be open and must not lie inside the snapshot store, so no snapshot is ever
    // written over another.
    return !m_document.fileName.empty() && !SnapshotCardKeyIn(m_root.root, m_document.fileName);
}

void PutBackCommand::chooseSnapshot()
{
    RunGuarded([this] {
        if (!canPutBack())
            return;
        // The picker is made once, parented to the window, and reused; connecting only here means
        // each choice calls putBack once.
        if (!m_picker) {
            m_picker = new SnapshotPicker(&m_window, {Title(), QStringLiteral("&Put Back..."), false});
            m_picker->setObjectName(QStringLiteral("PutBackPicker"));
            connect(m_picker, &SnapshotPicker::snapshotChosen, this, &PutBackCommand::putBack);
        }
        // An empty root means the store could not be set up, and m_root.error says why.
        const QString empty = m_root.root.empty()
            ? QStringLiteral("No snapshot can be kept: %1.").arg(QString::fromStdString(m_root.error))
            : QStringLiteral("No snapshot is kept yet: File > Take Snapshot keeps the open card's patches.");
        m_picker->showSnapshots(ListedSnapshots(m_root.root), m_cards.cardIdentityOf(m_document.fileName).key, empty);
    });
}

void PutBackCommand::putBack(const QString& snapshotFile)
{
    RunGuarded([this, &snapshotFile] {
        // Refused without a notice while a restore runs, when the file can't take a snapshot, or
        // when there is no store.
        if (m_busy || !canPutBack() || m_root.root.empty())
            return;
        RestorePlan plan;
        {
            // The wait cursor lasts only for PlanRestore; its scope ends before any warning or
            // question is shown.
            const WaitCursor busy;
            plan = PlanRestore(QFile::encodeName(snapshotFile).toStdString(), m_document.fileName);
        }
        if (!plan.Ready()) {
            m_notice.warn(&m_window, Title(), QString::fromStdString(plan.error));
            return;
        }
        // The card's bytes as read now, dressed as the shown document: any differing patch means
        // the card was written since it was shown, so nothing is asked or written.
        const EffectsDocument card = WithPatchesOf(m_document, plan.cardBytes);
        if (DifferingPatches(m_document, card) != 0) {
            m_notice.warn(&m_window, Title(),
                QStringLiteral("The card's effects file changed since it was shown, so nothing was written. "
                               "Read it again and look at its patches before putting a snapshot back."));
            return;
        }
        // Same bytes on both sides: reported through restored with the same text finish uses when
        // nothing was written.
        if (plan.ChangesNothing()) {
            emit restored(QStringLiteral("The card already holds that snapshot's effects file; nothing was written."),
                Native(plan.target));
            return;
        }
        const QString where = m_cards.isOnCard(Native(plan.target))
            ? QStringLiteral("the card%1").arg(m_cards.volumeText(Native(plan.target)))
            : QStringLiteral("the folder %1").arg(DisplayPath(QFileInfo(Native(plan.target)).absolutePath()));
        const std::optional<SnapshotOrigin> origin = SnapshotOriginIn(m_root.root, plan.snapshotFile);
        // A snapshot the store recognises is named by its time and card; any other is named by its
        // path.
        const QString snapshot = origin
            ? QStringLiteral("the snapshot of %1 (%2)")
                  .arg(SnapshotTimeText(origin->stamp), QString::fromStdString(FileSystemText(origin->CardName())))
            : DisplayPath(Native(plan.snapshotFile));
        // The question's count compares the card now with the snapshot, both in the shown
        // document's shape.
        const std::size_t changing = DifferingPatches(card, WithPatchesOf(m_document, plan.snapshotBytes));
        const QString question
            = QStringLiteral("Put %1 back on %2?\n\n%3 will change. What it holds now is kept as a snapshot first, so "
                             "that this can be undone. Only the effects file is written; the songs stay as they "
                             "are.")
                  .arg(snapshot, where, PatchCountText(changing));
        // Declining leaves everything as it was; m_busy is not yet set.
        if (!m_notice.confirm(&m_window, Title(), question, QStringLiteral("&Put Back")))
            return;

        // Set before the worker starts and cleared in the finished handler, so a putBack arriving
        // in between returns at the check above.
        m_busy = true;
        auto* watcher = new QFutureWatcher<RestoreResult>(this);
        // The plan is copied into the handler because the local plan is gone once putBack returns;
        // the watcher deletes itself later, after its result is read.
        connect(watcher, &QFutureWatcher<RestoreResult>::finished, this, [this, watcher, plan] {
            m_busy = false;
            RunGuarded([this, watcher, &plan] { finish(plan, watcher->result()); });
            watcher->deleteLater();
        });
        watcher->setFuture(QtConcurrent::run(
            [store = SnapshotStore(m_root.root), plan, identity = m_cards.cardIdentityOf(plan.target)] {
                return CarryOutRestore(store, plan, identity);
            }));
    });
}

void PutBackCommand::finish(const RestorePlan& plan, const RestoreResult& result)
{
    // A failed restore is shown as a warning with its error text.
    if (!result.restored) {
        m_notice.warn(&m_window, Title(), QString::fromStdString(result.error));
        return;
    }
    // Zero bytes written is reported like the case caught before the question.
    if (result.bytesWritten == 0) {
        emit restored(QStringLiteral("The card already holds that snapshot's effects file; nothing was written."),
            Native(plan.target));
        return;
    }
    // Success names the written file and the snapshot path that holds the card's earlier state.
    emit restored(
        QStringLiteral("The snapshot is back: %1 was written, read back and compared. What it held before "
                       "is kept in the snapshot %2; put that one back to undo this.")
            .arg(QFileInfo(Native(plan.target)).fileName(), DisplayPath(Native(result.earlierState.string()))),
        Native(plan.target));
}

} // namespace sheetlark
