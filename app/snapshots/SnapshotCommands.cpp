// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/snapshots/SnapshotCommands.h"

#include <optional>

#include <QFile>
#include <QWidget>

#include "app/cards/CardLocator.h"
#include "app/platform/Application.h"
#include "app/platform/DisplayPath.h"
#include "app/platform/Settings.h"
#include "app/snapshots/PutBackCommand.h"
#include "app/snapshots/SnapshotPicker.h"
#include "app/snapshots/SnapshotService.h"
#include "archive/SnapshotOrigin.h"
#include "sheets/EffectsDocument.h"

namespace sheetlark {

// The service is parented to this object; PutBackCommand parents itself to the window; both get
// the same root.
SnapshotCommands::SnapshotCommands(const EffectsDocument& document, CardLocator& cards, Settings& settings,
    UserNotice& notice, const SnapshotRootResult& root, QWidget& window)
    : QObject(&window), m_document(document), m_cards(cards), m_settings(settings),
      m_snapshots(new SnapshotService(root, this)), m_window(window),
      m_putBack(new PutBackCommand(document, cards, notice, root, window))
{
    setObjectName(QStringLiteral("SnapshotCommands"));
    // Texts from the service and put-back outcomes are passed on to the window unchanged.
    connect(m_snapshots, &SnapshotService::finished, this, &SnapshotCommands::statusText);
    connect(m_putBack, &PutBackCommand::restored, this, &SnapshotCommands::restored);
}

bool SnapshotCommands::canPutBack() const
{
    return m_putBack->canPutBack();
}

// A file inside the store keeps the key of the card it was taken of; any other file gets its key
// from CardLocator.
std::optional<std::string> SnapshotCommands::shownCardKey() const
{
    if (m_document.fileName.empty())
        return std::nullopt;
    if (std::optional<std::string> key = SnapshotCardKeyIn(m_snapshots->root().root, m_document.fileName))
        return key;
    return m_cards.cardIdentityOf(m_document.fileName).key;
}

void SnapshotCommands::putSnapshotBack()
{
    m_putBack->chooseSnapshot();
}

void SnapshotCommands::putBack(const QString& snapshotFile)
{
    m_putBack->putBack(snapshotFile);
}

void SnapshotCommands::snapshotEffectsFile(const std::string& effectsFile)
{
    // The card identity is worked out for the file given, which need not be the shown document.
    m_snapshots->take(effectsFile, m_cards.cardIdentityOf(effectsFile));
}

void SnapshotCommands::snapshotCard(const QString& effectsFile)
{
    RunGuarded([this, &effectsFile] { snapshotEffectsFile(QFile::encodeName(effectsFile).toStdString()); });
}

void SnapshotCommands::lookForChanges(const QString& effectsFile)
{
    RunGuarded([this, &effectsFile] {
        const std::string file = QFile::encodeName(effectsFile).toStdString();
        // cardChanged is emitted only when there is a newest snapshot to compare with and at least
        // one patch changed.
        if (const std::optional<CardChanges> changes
            = m_snapshots->changesSinceNewest(file, m_cards.cardIdentityOf(file).key);
            changes && changes->changedPatches > 0)
            emit cardChanged(*changes);
    });
}

void SnapshotCommands::setSnapshotCardsWhenFound(bool enabled)
{
    m_settings.setSnapshotCardsWhenFound(enabled);
}

void SnapshotCommands::takeSnapshot()
{
    RunGuarded([this] {
        if (!m_document.fileName.empty())
            snapshotEffectsFile(m_document.fileName);
    });
}

SnapshotPicker& SnapshotCommands::picker()
{
    // Made once and reused; its browse request asks the service for the folder of the shown card's
    // key, which is empty while no file is open.
    if (!m_picker) {
        m_picker = new SnapshotPicker(&m_window);
        connect(m_picker, &SnapshotPicker::snapshotChosen, this, &SnapshotCommands::fileChosen);
        connect(m_picker, &SnapshotPicker::browseWanted, this,
            [this] { RunGuarded([this] { emit browseWanted(m_snapshots->folderFor(shownCardKey())); }); });
    }
    return *m_picker;
}

void SnapshotCommands::openSnapshot()
{
    RunGuarded([this] { picker().showSnapshots(m_snapshots->listed(), shownCardKey(), m_snapshots->emptyListText()); });
}

void SnapshotCommands::compareWithSnapshot()
{
    RunGuarded([this] {
        // Beyond this check, shownCardKey always returns a key, so it is dereferenced below.
        if (m_document.fileName.empty())
            return;
        const std::optional<std::string> newest = m_snapshots->newestFileOf(*shownCardKey());
        if (!newest) {
            // With no snapshot, the status names the folder CardLocator would keep this card's
            // snapshots under.
            const std::string name = m_cards.snapshotNameOf(m_document.fileName);
            emit statusText(
                QStringLiteral("No snapshot kept under %1 yet").arg(DisplayPath(QFile::decodeName(name.c_str()))));
            return;
        }
        emit compareWanted(QFile::decodeName(newest->c_str()));
    });
}

} // namespace sheetlark
