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
    // With no home folder, or with home at the root, nothing is shortened.
    if (home.isEmpty() || home == QStringLiteral("/"))
        return folder;
    if (folder == home)
        return QStringLiteral("~");
    // The separator keeps a sibling from matching. With home /home/user, the folder
    // /home/user/backup/BR0 becomes ~/backup/BR0, but /home/user2 stays as it is.
    if (folder.startsWith(home + QLatin1Char('/')))
        return QLatin1Char('~') + folder.mid(home.size());
    return folder;
}

} // namespace

SideName SideNameOf(const QString& fileName, const FileRole& role)
{
    const QFileInfo file(fileName);
    // The tooltip is the full, cleaned, absolute path, for every role.
    const QString toolTip = DisplayPath(QDir::cleanPath(file.absoluteFilePath()));
    // A snapshot's name wins even if the file is also on a card.
    if (role.snapshot)
        return {SnapshotText(*role.snapshot), toolTip};
    if (role.onCard)
        return {QStringLiteral("Card now"), toolTip};
    return {DisplayPath(file.fileName()) + QStringLiteral(" in ") + DisplayPath(HomeShortened(file.absolutePath())),
        toolTip};
}

bool IsOlderState(const QString& first, const FileRole& firstRole, const QString& second, const FileRole& secondRole)
{
    if (firstRole.snapshot && secondRole.snapshot)
        return firstRole.snapshot->stamp < secondRole.snapshot->stamp;
    // When exactly one side is a snapshot, it is the older one, so the result is true only when
    // the first is the snapshot.
    if (firstRole.snapshot || secondRole.snapshot)
        return firstRole.snapshot.has_value();
    // Equal modification times give false, so neither file counts as older.
    return QFileInfo(first).lastModified() < QFileInfo(second).lastModified();
}

} // namespace sheetlark
