// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include <QObject>
#include <QString>

class QWidget;

namespace sheetlark {

class CardLocator;
class Settings;
class SnapshotPicker;
class SnapshotService;
struct EffectsDocument;
struct SnapshotRootResult;

// The snapshot commands on the window's document: Take Snapshot, Open Snapshot, Compare with
// Snapshot, and the snapshot of a card found while Snapshot Cards When Found is on. Snapshots are
// kept under the name CardLocator gives a file (its card's label, else its folder's name). What the
// commands want of the window comes back as signals: a text for the status bar, a file to open, a
// folder for the open dialog, a file to compare the document with.
class SnapshotCommands final : public QObject {
    Q_OBJECT

public:
    // document, cards and settings outlive this object; window owns it and holds the snapshot list.
    // The snapshots are kept in the store at root.
    SnapshotCommands(const EffectsDocument& document, CardLocator& cards, Settings& settings,
        const SnapshotRootResult& root, QWidget& window);

public slots:
    void takeSnapshot();
    // The snapshot list, at the snapshots of the open file's card when it has any.
    void openSnapshot();
    // The open file beside the newest snapshot kept under its card's name.
    void compareWithSnapshot();
    // A card found while Snapshot Cards When Found is on.
    void snapshotCard(const QString& effectsFile);
    void setSnapshotCardsWhenFound(bool enabled);

signals:
    void statusText(const QString& text);
    void fileChosen(const QString& effectsFile);
    void browseWanted(const QString& folder);
    void compareWanted(const QString& snapshotFile);

private:
    void snapshotEffectsFile(const std::string& effectsFile);
    SnapshotPicker& picker();

    const EffectsDocument& m_document;
    CardLocator& m_cards;
    Settings& m_settings;
    SnapshotService* m_snapshots;
    QWidget& m_window;
    SnapshotPicker* m_picker = nullptr;
};

} // namespace sheetlark
