// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>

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

private:
    QSettings m_store;
};

} // namespace sheetlark
