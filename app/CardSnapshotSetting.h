#pragma once

#include <QString>

namespace sheetlark {

// Whether a card's effects file is snapshotted as soon as the window finds the card; off unless the
// user turned it on. Kept in the window's settings file; a missing or broken file means off.
class CardSnapshotSetting {
public:
    // ~/.config/sheetlark/sheetlark.conf, or its place under XDG_CONFIG_HOME.
    static QString defaultFile();

    explicit CardSnapshotSetting(QString settingsFile = defaultFile());

    bool enabled() const;
    void setEnabled(bool enabled);

private:
    QString m_settingsFile;
};

} // namespace sheetlark
