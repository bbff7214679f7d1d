// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/platform/UrlOpener.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>

#include "app/platform/BuildSettings.h"

namespace sheetlark {

QUrl ManualAddress()
{
    QUrl configured(QString::fromUtf8(build::kProductPageAddress));
    const QString programFolder = QCoreApplication::applicationDirPath();
    const QString buildTree = QString::fromUtf8(build::kBuildTree);
    const bool inBuildTree = programFolder == buildTree || programFolder.startsWith(buildTree + QLatin1Char('/'));
    if (inBuildTree && configured.isLocalFile() && !QFileInfo::exists(configured.toLocalFile()))
        return QUrl::fromLocalFile(QString::fromUtf8(build::kSourceManual));
    return configured;
}

// The desktop's opener runs detached and never tells that a local page was missing; that is asked first.
bool DesktopUrlOpener::open(const QUrl& address)
{
    if (address.isLocalFile() && !QFileInfo(address.toLocalFile()).isFile())
        return false;
    return QDesktopServices::openUrl(address);
}

} // namespace sheetlark
