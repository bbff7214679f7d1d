// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/snapshots/SnapshotCommands.h"

#include <optional>

#include <QFile>
#include <QWidget>

#include "app/cards/CardLocator.h"
#include "app/platform/Application.h"
#include "app/platform/DisplayPath.h"
#include "app/platform/Settings.h"
#include "app/snapshots/SnapshotPicker.h"
#include "app/snapshots/SnapshotService.h"
#include "sheets/EffectsDocument.h"

namespace sheetlark {

SnapshotCommands::SnapshotCommands(const EffectsDocument& document, CardLocator& cards, Settings& settings,
    const SnapshotRootResult& root, QWidget& window)
    : QObject(&window), m_document(document), m_cards(cards), m_settings(settings),
      m_snapshots(new SnapshotService(root, this)), m_window(window)
{
    setObjectName(QStringLiteral("SnapshotCommands"));
    connect(m_snapshots, &SnapshotService::finished, this, &SnapshotCommands::statusText);
}

void SnapshotCommands::snapshotEffectsFile(const std::string& effectsFile)
{
    m_snapshots->take(effectsFile, m_cards.snapshotNameOf(effectsFile));
}

void SnapshotCommands::snapshotCard(const QString& effectsFile)
{
    RunGuarded([this, &effectsFile] { snapshotEffectsFile(QFile::encodeName(effectsFile).toStdString()); });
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
    if (!m_picker) {
        m_picker = new SnapshotPicker(&m_window);
        connect(m_picker, &SnapshotPicker::snapshotChosen, this, &SnapshotCommands::fileChosen);
        connect(m_picker, &SnapshotPicker::browseWanted, this, [this] {
            RunGuarded([this] {
                std::optional<std::string> cardName;
                if (!m_document.fileName.empty())
                    cardName = m_cards.snapshotNameOf(m_document.fileName);
                emit browseWanted(m_snapshots->folderFor(cardName));
            });
        });
    }
    return *m_picker;
}

void SnapshotCommands::openSnapshot()
{
    RunGuarded([this] {
        std::optional<std::string> name;
        if (!m_document.fileName.empty())
            name = m_cards.snapshotNameOf(m_document.fileName);
        SnapshotPicker& list = picker();
        list.showSnapshots(m_snapshots->listed(), name, m_snapshots->emptyListText());
        list.show();
        list.raise();
        list.activateWindow();
    });
}

void SnapshotCommands::compareWithSnapshot()
{
    RunGuarded([this] {
        if (m_document.fileName.empty())
            return;
        const std::string name = m_cards.snapshotNameOf(m_document.fileName);
        const std::optional<std::string> newest = m_snapshots->newestFileOf(name);
        if (!newest) {
            emit statusText(
                QStringLiteral("No snapshot kept under %1 yet").arg(DisplayPath(QFile::decodeName(name.c_str()))));
            return;
        }
        emit compareWanted(QFile::decodeName(newest->c_str()));
    });
}

} // namespace sheetlark
