// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

#include <QObject>
#include <QString>

namespace sheetlark {

class CardLocator;
class Settings;
struct FoundCard;

// What the window does about a Micro BR card that it finds, at start or when the mount table changes:
// while no file is open the card's folder is offered for opening, as at start; while one is open the
// card is announced. A card found is told first (cardFound, while its newest snapshot is still the one
// from before), then snapshotted when the user asked for that.
class CardArrivals final : public QObject {
    Q_OBJECT

public:
    CardArrivals(CardLocator& cards, Settings& settings, std::function<bool()> fileIsOpen, QObject* parent);

public slots:
    // The first look, when the window first becomes active.
    void lookAtStart();
    // A card that was not there at the last look; the same card is news only once.
    void lookForNewCard();

signals:
    void cardToOpen(const QString& folder);
    void cardAnnounced(const QString& text);
    void cardFound(const QString& effectsFile);
    void cardToSnapshot(const QString& effectsFile);

private:
    void tellFound(const FoundCard& card);

    CardLocator& m_cards;
    Settings& m_settings;
    std::function<bool()> m_fileIsOpen;
};

} // namespace sheetlark
