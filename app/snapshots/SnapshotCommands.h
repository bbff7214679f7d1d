// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include <QObject>
#include <QString>

class QWidget;

namespace sheetlark {

class CardLocator;
class PutBackCommand;
class Settings;
class SnapshotPicker;
class SnapshotService;
class UserNotice;
struct CardChanges;
struct EffectsDocument;
struct SnapshotRootResult;

// The snapshot commands on the window's document: Take Snapshot, Open Snapshot, Compare with
// Snapshot, and the snapshot of a card found while Snapshot Cards When Found is on. Snapshots are
// kept under the card's key that CardLocator gives a file (its card's label and volume serial, else
// its folder's name and a digest of its path), so that two cards never share a history. What the
// commands want of the window comes back as signals: a text for the status bar, a file to open, a
// folder for the open dialog, a file to compare the document with.
class SnapshotCommands final : public QObject {
    Q_OBJECT

public:
    // document, cards, settings and notice outlive this object; window owns it and holds the snapshot
    // lists. The snapshots are kept in the store at root.
    SnapshotCommands(const EffectsDocument& document, CardLocator& cards, Settings& settings, UserNotice& notice,
        const SnapshotRootResult& root, QWidget& window);

    // Whether a snapshot can be put back over the open file: it is open and no snapshot itself.
    bool canPutBack() const;

    // The key of the card whose snapshots go with the open file: the card a snapshot was taken of, or
    // the card (or copy) the file belongs to; nothing while no file is open.
    std::optional<std::string> shownCardKey() const;

public slots:
    void takeSnapshot();
    // The snapshot list, at the snapshots of the open file's card when it has any.
    void openSnapshot();
    // The open file beside the newest snapshot of its card.
    void compareWithSnapshot();
    // A card found while Snapshot Cards When Found is on.
    void snapshotCard(const QString& effectsFile);
    // A card found: what changed on it since its newest snapshot, when anything did.
    void lookForChanges(const QString& effectsFile);
    void setSnapshotCardsWhenFound(bool enabled);
    // Put Snapshot Back on the Card: the snapshot list, then the chosen one over the open file.
    void putSnapshotBack();
    // The snapshot whose effects file is snapshotFile put back over the open file (PutBackCommand.h).
    void putBack(const QString& snapshotFile);

signals:
    void statusText(const QString& text);
    void fileChosen(const QString& effectsFile);
    void browseWanted(const QString& folder);
    void compareWanted(const QString& snapshotFile);
    void cardChanged(const sheetlark::CardChanges& changes);
    // A snapshot was put back over effectsFile, which is to be read again where it is still shown; text
    // says where its state from before is kept.
    void restored(const QString& text, const QString& effectsFile);

private:
    void snapshotEffectsFile(const std::string& effectsFile);
    SnapshotPicker& picker();

    const EffectsDocument& m_document;
    CardLocator& m_cards;
    Settings& m_settings;
    SnapshotService* m_snapshots;
    QWidget& m_window;
    SnapshotPicker* m_picker = nullptr;
    PutBackCommand* m_putBack;
};

} // namespace sheetlark
