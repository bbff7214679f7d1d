// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QFrame>
#include <QString>

#include "app/snapshots/HistoryRows.h"
#include "archive/SnapshotRoot.h"
#include "sheets/EffectsDocument.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace sheetlark {

// Which patch's history to show: the snapshots of one card and, when the shown file is not itself a
// snapshot, the file as it is now.
struct HistoryRequest {
    std::string cardKey; // the key the card's snapshots are kept under (CardIdentity)
    PatchPosition position;
    QString patchName; // "GT 003 LEADTONE", for the panel's heading
    std::optional<std::string> presentFile; // the shown file, when it is the card's (or a copy's) own
    bool onCard = false; // the present file is on a card: its row says "On the card now"
};

// A snapshot's version of a patch, read whole, for the window to show in place of its own file's
// sheet: the snapshot's document (so that Copy, Print and Save Sheets As act on it) and the lines of
// the patch's sheet that changed from the version before.
struct ShownVersion {
    std::shared_ptr<const EffectsDocument> document;
    PatchPosition position;
    std::vector<int> changedLines;
};

// View > History: the shown patch's versions, newest first, each with its date, its kind and the
// one line of its changes. The store is read on a worker thread; a request made while one is read
// waits for it, replacing any that waited before, and the answer of the older one is dropped.
// Choosing a row asks the window to show that version (a snapshot's is read off the GUI thread
// first); Compare opens it against the shown file's sheet.
class HistoryPanel final : public QFrame {
    Q_OBJECT

public:
    explicit HistoryPanel(SnapshotRootResult root, QWidget* parent = nullptr);

    // Reads and shows the history of one patch.
    void showHistoryOf(const HistoryRequest& request);
    // Shows no history, only a sentence (no file is open, no patch is chosen).
    void showHint(const QString& hint);

signals:
    // The rows of a history are shown (or the sentence that says why there are none).
    void historyShown();
    // A snapshot's version was chosen and read.
    void versionChosen(const sheetlark::ShownVersion& version);
    // The top row, the file as it is now, was chosen: its sheet with the lines changed since before.
    void presentChosen(sheetlark::PatchPosition position, const std::optional<sheetlark::PatchRecord>& before);
    void compareWanted(const QString& snapshotFile);

private:
    void startReading();
    void showRows(std::uint64_t generation, const StoreHistory& history);
    void chooseRow();
    void compareChosen();
    const HistoryRow* chosenRow() const;

    SnapshotRootResult m_root;
    HistoryRequest m_request;
    std::vector<HistoryRow> m_rows;
    std::uint64_t m_generation = 0; // counts the requests, so that an answer to an older one is dropped
    bool m_reading = false;
    bool m_waiting = false; // a request came while a read ran: it is read next
    QLabel* m_heading;
    QLabel* m_message;
    QListWidget* m_list;
    QPushButton* m_compare;
};

} // namespace sheetlark
