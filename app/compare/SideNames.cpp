// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/compare/SideNames.h"

#include <QDir>
#include <QFileInfo>

#include "app/platform/DisplayPath.h"

namespace sheetlark {

namespace {

// folder with the home folder written "~", as a shell prompt shows it.
QString HomeShortened(const QString& folder)
{
    const QString home = QDir::homePath();
    if (home.isEmpty() || home == QStringLiteral("/"))
        return folder;
    if (folder == home)
        return QStringLiteral("~");
    if (folder.startsWith(home + QLatin1Char('/')))
        return QLatin1Char('~') + folder.mid(home.size());
    return folder;
}

} // namespace

SideName SideNameOf(const QString& fileName, const FileRole& role)
{
    const QFileInfo file(fileName);
    const QString toolTip = DisplayPath(QDir::cleanPath(file.absoluteFilePath()));
    if (role.snapshot)
        return {SnapshotText(*role.snapshot), toolTip};
    if (role.onCard)
        return {QStringLiteral("Card now"), toolTip};
    return {DisplayPath(file.fileName()) + QStringLiteral(" in ") + DisplayPath(HomeShortened(file.absolutePath())),
        toolTip};
}

FileSides ArrangeFileSides(const FileRole& shown, const FileRole& other)
{
    const QString oldWord = QStringLiteral("Old");
    const QString newWord = QStringLiteral("New");
    if (!shown.snapshot && !other.snapshot)
        return {false, QStringLiteral("This file"), QStringLiteral("Other file")};
    const bool otherIsOld = other.snapshot && (!shown.snapshot || other.snapshot->stamp <= shown.snapshot->stamp);
    if (otherIsOld)
        return {true, newWord, oldWord};
    return {false, oldWord, newWord};
}

} // namespace sheetlark
