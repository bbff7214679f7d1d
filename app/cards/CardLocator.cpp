// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/cards/CardLocator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/platform/DisplayPath.h"
#include "app/platform/WaitCursor.h"
#include "archive/CardIdentity.h"
#include "archive/SnapshotName.h"
#include "device/CardFiles.h"
#include "device/FilePath.h"

namespace sheetlark {

CardLocator::CardLocator(DriveServices& drives) : m_discovery(drives) { }

std::optional<FoundCard> CardLocator::findCard()
{
    const WaitCursor busy;
    const std::string drive = m_discovery.FindDeviceDrive();
    m_lastMountPoint = QFile::decodeName(drive.c_str());
    if (drive.empty())
        return std::nullopt;
    return FoundCard {m_lastMountPoint, QFile::decodeName(CardFolderOf(drive).c_str())};
}

QString CardLocator::findCardFolder()
{
    const std::optional<FoundCard> card = findCard();
    return card ? card->folder : QString();
}

std::optional<FoundCard> CardLocator::findNewCard()
{
    const QString known = m_lastMountPoint;
    std::optional<FoundCard> card = findCard();
    if (card && card->mountPoint == known)
        return std::nullopt;
    return card;
}

std::string CardLocator::snapshotNameOf(const std::string& effectsFile)
{
    return SnapshotNameOf(effectsFile, m_discovery.Services());
}

CardIdentity CardLocator::cardIdentityOf(const std::string& effectsFile)
{
    return CardIdentityOf(AbsoluteForDisplay(effectsFile), m_discovery.Services());
}

QString CardLocator::volumeText(const QString& fileName)
{
    const std::string drive = m_discovery.Services().DriveOfPath(QFile::encodeName(fileName).toStdString());
    // A failed probe leaves the label of the last volume probed, which belongs to another volume.
    const QString label
        = m_discovery.ProbeDrive(drive) ? QString::fromStdString(FileSystemText(m_discovery.VolumeLabel())) : QString();
    const QString mountPoint
        = QStringLiteral("(") + DisplayPath(QFile::decodeName(drive.c_str())) + QStringLiteral(")");
    return label.isEmpty() ? QStringLiteral(" ") + mountPoint : QStringLiteral(" %1 %2").arg(label, mountPoint);
}

QString CardLocator::mountPointOf(const QString& fileName)
{
    return QFile::decodeName(m_discovery.Services().DriveOfPath(QFile::encodeName(fileName).toStdString()).c_str());
}

bool CardLocator::isOnCard(const QString& fileName)
{
    DriveServices& drives = m_discovery.Services();
    const std::string drive = drives.DriveOfPath(QFile::encodeName(fileName).toStdString());
    if (drive.empty())
        return false;
    const QString folder = QDir::cleanPath(QFileInfo(fileName).absolutePath());
    const QString cardFolder = QDir::cleanPath(QFile::decodeName(CardFolderOf(drive).c_str()));
    return folder.compare(cardFolder, Qt::CaseInsensitive) == 0 && drives.IsDrive(drive)
        && drives.DriveRemovable(drive);
}

bool CardLocator::isOnDeviceVolume(const QString& fileName)
{
    DriveServices& drives = m_discovery.Services();
    const std::string drive = drives.DriveOfPath(QFile::encodeName(fileName).toStdString());
    return !drive.empty() && drives.IsDrive(drive);
}

} // namespace sheetlark
