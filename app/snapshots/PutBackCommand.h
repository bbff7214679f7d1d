// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include <QObject>
#include <QString>

#include "archive/CardRestore.h"
#include "archive/SnapshotRoot.h"

class QWidget;

namespace sheetlark {

class CardLocator;
class SnapshotPicker;
class UserNotice;
struct EffectsDocument;

// File > Put Snapshot Back on the Card: the snapshot the user chooses is written over the shown
// card's effects file, and only that file. In this order: the snapshot and the card's file are read
// and refused when either is not an effects file, or when the card's patches are no longer the ones
// shown (the recorder or another program wrote the card since); the user confirms, told the card, the
// snapshot's date and how many patches will change, with Cancel as the default; then, off the GUI
// thread, the card's present state is kept as a snapshot, the snapshot's bytes are written whole or
// not at all and read back (archive/CardRestore.h). The outcome comes back as restored() or a notice.
class PutBackCommand final : public QObject {
    Q_OBJECT

public:
    // document, cards and notice outlive this object; window owns it and the snapshot list.
    PutBackCommand(const EffectsDocument& document, CardLocator& cards, UserNotice& notice, SnapshotRootResult root,
        QWidget& window);
    ~PutBackCommand() override;

    // Whether the shown file can take a snapshot: it is open, and not itself a snapshot in the store.
    bool canPutBack() const;

public slots:
    // The store's snapshots, the newest of the shown card's chosen, to put one back.
    void chooseSnapshot();
    // Puts the snapshot whose effects file (or folder) is snapshotFile back in place of the shown file.
    void putBack(const QString& snapshotFile);

signals:
    // The card's effectsFile holds the snapshot's bytes, read back and compared; text says where its
    // earlier state is kept. The file is to be read again where it is still shown.
    void restored(const QString& text, const QString& effectsFile);

private:
    void finish(const RestorePlan& plan, const RestoreResult& result);

    const EffectsDocument& m_document;
    CardLocator& m_cards;
    UserNotice& m_notice;
    SnapshotRootResult m_root;
    QWidget& m_window;
    SnapshotPicker* m_picker = nullptr;
    bool m_busy = false; // one restore at a time
};

} // namespace sheetlark
