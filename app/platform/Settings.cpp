// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/platform/Settings.h"

#include <QStandardPaths>

namespace sheetlark {

namespace {

constexpr QLatin1String kRecentFiles("files/recent");
constexpr QLatin1String kZoomSteps("pane/zoomSteps");
constexpr QLatin1String kSnapshotCards("cards/snapshotWhenFound");
constexpr QLatin1String kCompactLayout("output/compactLayout");
constexpr QLatin1String kOutputFolder("output/lastFolder");
constexpr QLatin1String kWindowPlace("window/place");
constexpr QLatin1String kChosenFile("patches/file");
constexpr QLatin1String kChosenNumbers("patches/selected");

} // namespace

Settings::Settings(const QString& filePath) : m_store(filePath, QSettings::IniFormat) { }

QString Settings::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/sheetlark/sheetlark.conf");
}

QStringList Settings::recentFiles() const
{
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

bool Settings::compactLayout() const
{
    return m_store.value(kCompactLayout).toString() == QStringLiteral("true");
}

void Settings::setCompactLayout(bool compact)
{
    m_store.setValue(kCompactLayout, compact);
}

QString Settings::lastOutputFolder() const
{
    return m_store.value(kOutputFolder).toString();
}

void Settings::setLastOutputFolder(const QString& folder)
{
    m_store.setValue(kOutputFolder, folder);
}

std::optional<QRect> Settings::windowPlace() const
{
    const QVariant value = m_store.value(kWindowPlace);
    if (!value.canConvert<QRect>())
        return std::nullopt;
    const QRect place = value.toRect();
    return place.isValid() ? std::optional(place) : std::nullopt;
}

void Settings::setWindowPlace(const QRect& place)
{
    m_store.setValue(kWindowPlace, place);
}

std::optional<Settings::ChosenPatches> Settings::chosenPatches() const
{
    ChosenPatches chosen;
    chosen.fileName = m_store.value(kChosenFile).toString();
    const QStringList numbers = m_store.value(kChosenNumbers).toStringList();
    if (chosen.fileName.isEmpty() || numbers.size() != static_cast<qsizetype>(chosen.numbers.size()))
        return std::nullopt;
    for (std::size_t bank = 0; bank < chosen.numbers.size(); ++bank) {
        bool isNumber = false;
        chosen.numbers[bank] = numbers[static_cast<qsizetype>(bank)].toInt(&isNumber);
        if (!isNumber)
            return std::nullopt;
    }
    return chosen;
}

void Settings::setChosenPatches(const ChosenPatches& chosen)
{
    QStringList numbers;
    for (const int number : chosen.numbers)
        numbers << QString::number(number);
    m_store.setValue(kChosenFile, chosen.fileName);
    m_store.setValue(kChosenNumbers, numbers);
}

} // namespace sheetlark
