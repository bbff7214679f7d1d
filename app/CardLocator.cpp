#include "app/CardLocator.h"

#include <QDir>
#include <QFile>

#include "app/DisplayPath.h"
#include "app/WaitCursor.h"

namespace sheetlark {

namespace {

// Where the recorder keeps its files on the card.
const QString kCardFolder = QStringLiteral("ROLAND/BR0");

} // namespace

CardLocator::CardLocator(DriveServices& drives) : m_discovery(drives) { }

QString CardLocator::findCardFolder()
{
    const WaitCursor busy;
    const std::string drive = m_discovery.FindDeviceDrive();
    return drive.empty() ? QString() : QDir(QFile::decodeName(drive.c_str())).filePath(kCardFolder);
}

QString CardLocator::volumeText(const QString& fileName)
{
    const std::string drive = m_discovery.Services().DriveOfPath(QFile::encodeName(fileName).toStdString());
    // A failed probe leaves the label of the last volume probed, which belongs to another volume.
    const QString label = m_discovery.ProbeDrive(drive) ? QString::fromStdString(FileSystemText(m_discovery.VolumeLabel())) : QString();
    const QString mountPoint = QStringLiteral("(") + displayPath(QFile::decodeName(drive.c_str())) + QStringLiteral(")");
    return label.isEmpty() ? QStringLiteral(" ") + mountPoint : QStringLiteral(" %1 %2").arg(label, mountPoint);
}

bool CardLocator::isOnDeviceVolume(const QString& fileName)
{
    DriveServices& drives = m_discovery.Services();
    const std::string drive = drives.DriveOfPath(QFile::encodeName(fileName).toStdString());
    return !drive.empty() && drives.IsDrive(drive);
}

} // namespace sheetlark
