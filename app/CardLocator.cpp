#include "app/CardLocator.h"

#include <QDir>
#include <QFile>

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
    m_discovery.ProbeDrive(drive);
    return QStringLiteral(" ") + QString::fromStdString(m_discovery.VolumeLabel()) + QStringLiteral(" (")
        + QFile::decodeName(drive.c_str()) + QStringLiteral(")");
}

} // namespace sheetlark
