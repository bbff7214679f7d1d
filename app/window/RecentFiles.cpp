// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/RecentFiles.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

#include "app/platform/DisplayPath.h"
#include "app/platform/Settings.h"

namespace sheetlark {

namespace {

// Only absolute names of files come back from a settings file, whatever else someone wrote there.
QStringList UsableNames(const QStringList& names)
{
    QStringList usable;
    for (const QString& name : names) {
        if (QDir::isAbsolutePath(name) && !usable.contains(name) && usable.size() < RecentFiles::kMaximum)
            usable << name;
    }
    return usable;
}

} // namespace

RecentFiles::RecentFiles(Settings& settings, QMenu& menu, std::function<bool(const QString&)> isThere)
    : QObject(&menu), m_settings(settings), m_menu(menu), m_isThere(std::move(isThere)),
      m_files(UsableNames(settings.recentFiles()))
{
    // Whether each file is there is asked only when the menu opens: at start-up that would cost a
    // look at the mount table and the file for every entry of a menu nobody has opened yet.
    connect(&m_menu, &QMenu::aboutToShow, this, [this] { rebuildMenu(true); });
    rebuildMenu(false);
}

QString RecentFiles::lastFolder() const
{
    return m_files.isEmpty() ? QString() : QFileInfo(m_files.constFirst()).absolutePath();
}

void RecentFiles::add(const QString& fileName)
{
    // Opening the newest file again changes nothing, and rewriting the settings then would only cost
    // the start-up a locked, synced write of the same text.
    if (!m_files.isEmpty() && m_files.constFirst() == fileName)
        return;
    m_files.removeAll(fileName);
    m_files.prepend(fileName);
    while (m_files.size() > kMaximum)
        m_files.removeLast();
    store();
}

void RecentFiles::clear()
{
    m_files.clear();
    store();
}

void RecentFiles::store()
{
    m_settings.setRecentFiles(m_files);
    rebuildMenu(false);
}

void RecentFiles::rebuildMenu(bool askWhetherThere)
{
    m_menu.clear();
    int number = 0;
    for (const QString& fileName : std::as_const(m_files)) {
        ++number;
        // The number is the entry's mnemonic; an ampersand in a name is shown as one.
        const QString shown = DisplayPath(fileName).replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* entry = m_menu.addAction(QStringLiteral("&%1  %2").arg(number).arg(shown));
        entry->setData(fileName);
        entry->setEnabled(!askWhetherThere || m_isThere(fileName));
        connect(entry, &QAction::triggered, this, [this, fileName] { emit fileChosen(fileName); });
    }
    m_menu.addSeparator();
    QAction* clearing = m_menu.addAction(QStringLiteral("&Clear"));
    clearing->setObjectName(QStringLiteral("ClearRecent"));
    clearing->setEnabled(!m_files.isEmpty());
    connect(clearing, &QAction::triggered, this, &RecentFiles::clear);
}

} // namespace sheetlark
