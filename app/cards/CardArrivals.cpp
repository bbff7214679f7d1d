// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/cards/CardArrivals.h"

#include <QFile>

#include "app/cards/CardLocator.h"
#include "app/platform/Application.h"
#include "app/platform/DisplayPath.h"
#include "app/platform/Settings.h"
#include "device/CardFiles.h"

namespace sheetlark {

CardArrivals::CardArrivals(CardLocator& cards, Settings& settings, std::function<bool()> fileIsOpen, QObject* parent)
    : QObject(parent), m_cards(cards), m_settings(settings), m_fileIsOpen(std::move(fileIsOpen))
{
}

void CardArrivals::lookAtStart()
{
    RunGuarded([this] {
        const std::optional<FoundCard> card = m_cards.findCard();
        if (!card)
            return;
        snapshotIfWanted(*card);
        // A file named on the command line is what the user asked for; the card can wait for Open.
        if (!m_fileIsOpen())
            emit cardToOpen(card->folder);
    });
}

void CardArrivals::lookForNewCard()
{
    RunGuarded([this] {
        const std::optional<FoundCard> card = m_cards.findNewCard();
        if (!card)
            return;
        snapshotIfWanted(*card);
        if (m_fileIsOpen())
            emit cardAnnounced(QStringLiteral("Micro BR card found at ") + DisplayPath(card->mountPoint));
        else
            emit cardToOpen(card->folder);
    });
}

void CardArrivals::snapshotIfWanted(const FoundCard& card)
{
    if (!m_settings.snapshotCardsWhenFound())
        return;
    if (const std::optional<std::string> effectsFile = FindEffectsFile(QFile::encodeName(card.folder).toStdString()))
        emit cardToSnapshot(QFile::decodeName(effectsFile->c_str()));
}

} // namespace sheetlark
