/*
 * Stores one yes-or-no value in an INI file. Each call opens the file afresh through QSettings, so
 * a read sees what an earlier setEnabled wrote, and the object keeps nothing but the file's name.
 */
#include "app/CardSnapshotSetting.h"

#include <utility>

#include <QSettings>
#include <QStandardPaths>

namespace sheetlark {

namespace {

const QString kKey = QStringLiteral("cards/snapshotWhenFound");

} // namespace

QString CardSnapshotSetting::defaultFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/sheetlark/sheetlark.conf");
}

CardSnapshotSetting::CardSnapshotSetting(QString settingsFile) : m_settingsFile(std::move(settingsFile)) { }

bool CardSnapshotSetting::enabled() const
{
    const QSettings settings(m_settingsFile, QSettings::IniFormat);
    // Only what setEnabled writes counts as on; a damaged value means the default.
    return settings.value(kKey).toString() == QStringLiteral("true");
}

void CardSnapshotSetting::setEnabled(bool enabled)
{
    QSettings settings(m_settingsFile, QSettings::IniFormat);
    // QSettings writes the bool as the text true or false, and enabled compares against that text.
    settings.setValue(kKey, enabled);
}

} // namespace sheetlark
