// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <optional>

#include <QRect>
#include <QSettings>
#include <QString>
#include <QStringList>

#include "device/EffectsFile.h"

namespace sheetlark {

// The few things the window remembers, in its own file in the XDG config folder
// (~/.config/sheetlark/sheetlark.conf). A missing or broken file means the defaults.
class Settings {
public:
    // The settings kept in filePath; by default the user's sheetlark.conf.
    explicit Settings(const QString& filePath = defaultFilePath());

    static QString defaultFilePath();

    // Recent files, most recent first.
    QStringList recentFiles() const;
    void setRecentFiles(const QStringList& files);

    // Steps of the sheet pane's font size away from its normal size.
    int zoomSteps() const;
    void setZoomSteps(int steps);

    // Whether a card's effects file is snapshotted as soon as the window finds the card; off unless
    // the user turned it on.
    bool snapshotCardsWhenFound() const;
    void setSnapshotCardsWhenFound(bool enabled);

    // Whether sheets are printed and exported in the compact layout; off unless the user turned it on.
    bool compactLayout() const;
    void setCompactLayout(bool compact);

    // The folder a file of sheets was last saved in, or an empty text.
    QString lastOutputFolder() const;
    void setLastOutputFolder(const QString& folder);

    // Where the window was last: its frame's top left corner and its client size.
    std::optional<QRect> windowPlace() const;
    void setWindowPlace(const QRect& place);

    // The patch number selected in each bank (0 for none) of the last file, with that file's name.
    struct ChosenPatches {
        QString fileName;
        std::array<int, effects_layout::kBankCount> numbers {};
    };
    std::optional<ChosenPatches> chosenPatches() const;
    void setChosenPatches(const ChosenPatches& chosen);

private:
    QSettings m_store;
};

} // namespace sheetlark
