// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/Settings.h"

#include <QStandardPaths>

namespace sheetlark {

namespace {

// The part before the slash is the INI section, so the recent files are written as recent= under
// [files].
constexpr QLatin1String kRecentFiles("files/recent");
constexpr QLatin1String kZoomSteps("pane/zoomSteps");
constexpr QLatin1String kSnapshotCards("cards/snapshotWhenFound");

} // namespace

// The settings are kept in an INI file at filePath, not in the platform's native store.
Settings::Settings(const QString& filePath) : m_store(filePath, QSettings::IniFormat) { }

QString Settings::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/sheetlark/sheetlark.conf");
}

QStringList Settings::recentFiles() const
{
    // A missing key reads as an empty list.
    return m_store.value(kRecentFiles).toStringList();
}

void Settings::setRecentFiles(const QStringList& files)
{
    m_store.setValue(kRecentFiles, files);
}

int Settings::zoomSteps() const
{
    bool isNumber = false;
    const int steps = m_store.value(kZoomSteps, 0).toInt(&isNumber);
    // A value that is not a number, such as a hand-edited word, reads as 0 steps rather than as
    // toInt's own fallback.
    return isNumber ? steps : 0;
}

void Settings::setZoomSteps(int steps)
{
    m_store.setValue(kZoomSteps, steps);
}

bool Settings::snapshotCardsWhenFound() const
{
    // Only what the setter writes counts as on; a damaged value means the default.
    return m_store.value(kSnapshotCards).toString() == QStringLiteral("true");
}

void Settings::setSnapshotCardsWhenFound(bool enabled)
{
    m_store.setValue(kSnapshotCards, enabled);
}

} // namespace sheetlark
