// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace sheetlark {

struct ListedSnapshot;

// What the snapshot list is for: Open Snapshot, or another command that acts on the snapshot chosen
// (which offers no Browse Folder).
struct SnapshotPickerPurpose {
    QString title = QStringLiteral("Open Snapshot");
    QString chooseText = QStringLiteral("&Open");
    bool offerBrowse = true;
};

// Open Snapshot: the snapshot store's snapshots, newest first (as sheetlark-snapshot --list gives
// them), each by its card and the time it was taken. It stays open beside the window (no modal loop),
// so the window goes on while the list is up; Browse Folder offers the open dialog in the store for
// what the list cannot show.
class SnapshotPicker final : public QDialog {
    Q_OBJECT

public:
    explicit SnapshotPicker(QWidget* parent, const SnapshotPickerPurpose& purpose = {});

    // Lists the store's snapshots, newest first, and brings the list to the front; the newest snapshot
    // of the card with cardKey is chosen when there is one, else the newest of all. emptyText is shown
    // while there is none.
    void showSnapshots(const std::vector<ListedSnapshot>& snapshots, const std::optional<std::string>& cardKey,
        const QString& emptyText);

signals:
    void snapshotChosen(const QString& effectsFile);
    void browseWanted();

private:
    void openChosen();

    QTreeWidget* m_list;
    QLabel* m_message;
    QPushButton* m_open;
};

} // namespace sheetlark
