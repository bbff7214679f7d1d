// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/FileChangeBar.h"

#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "app/platform/DisplayPath.h"

namespace sheetlark {

FileChangeBar::FileChangeBar(std::function<QString(const QString&)> mountPointOf, QWidget* parent)
    : QFrame(parent), m_mountPointOf(std::move(mountPointOf)), m_watcher(new QFileSystemWatcher(this)),
      m_text(new QLabel), m_reload(new QPushButton(QStringLiteral("&Reload")))
{
    setObjectName(QStringLiteral("FileChangedBar"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::ToolTipBase);
    setForegroundRole(QPalette::ToolTipText);
    m_text->setWordWrap(true);
    m_text->setTextFormat(Qt::PlainText);
    m_reload->setObjectName(QStringLiteral("ReloadButton"));
    auto* dismiss = new QToolButton;
    dismiss->setObjectName(QStringLiteral("DismissFileChanged"));
    dismiss->setText(QStringLiteral("\u00d7"));
    dismiss->setAutoRaise(true);
    dismiss->setToolTip(QStringLiteral("Keep the sheets as they were read"));
    dismiss->setAccessibleName(QStringLiteral("Close"));
    dismiss->setAccessibleDescription(dismiss->toolTip());
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 3, 3, 3);
    row->addWidget(m_text, 1);
    row->addWidget(m_reload);
    row->addWidget(dismiss);
    hide();

    connect(m_reload, &QPushButton::clicked, this, &FileChangeBar::reloadWanted);
    connect(dismiss, &QToolButton::clicked, this, &QWidget::hide);
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &FileChangeBar::lookAgain);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &FileChangeBar::lookAgain);
}

void FileChangeBar::watch(const QString& fileName)
{
    hide();
    if (const QStringList watched = m_watcher->files() + m_watcher->directories(); !watched.isEmpty())
        m_watcher->removePaths(watched);
    m_fileName = fileName;
    if (fileName.isEmpty())
        return;
    const QFileInfo file(fileName);
    m_opened = stateOf(fileName);
    m_mountPoint = m_mountPointOf(fileName);
    // A writer that replaces the file by renaming a new one onto it ends the watch of the old one;
    // the folder's watch sees the new file come.
    m_watcher->addPath(file.absolutePath());
    if (m_opened)
        m_watcher->addPath(fileName);
}

void FileChangeBar::lookAgain()
{
    const QFileInfo file(m_fileName);
    if (file.exists() && !m_watcher->files().contains(m_fileName))
        m_watcher->addPath(m_fileName);
    if (stateOf(m_fileName) == m_opened)
        return;
    const QString name = DisplayPath(file.fileName());
    const bool volumeGone = !file.exists() && m_mountPointOf(m_fileName) != m_mountPoint;
    if (volumeGone)
        m_text->setText(QStringLiteral("The card that held %1 is gone: %2 is no longer mounted. The sheets show the "
                                       "file as it was read.")
                            .arg(name, DisplayPath(m_mountPoint)));
    else if (file.exists())
        m_text->setText(QStringLiteral("%1 has changed on disk since it was opened.").arg(name));
    else
        m_text->setText(QStringLiteral("%1 is no longer on disk.").arg(name));
    m_reload->setVisible(!volumeGone);
    show();
}

std::optional<FileChangeBar::FileState> FileChangeBar::stateOf(const QString& fileName)
{
    const std::filesystem::path path(QFile::encodeName(fileName).toStdString());
    std::error_code error;
    FileState state {std::filesystem::file_size(path, error), {}};
    if (error)
        return std::nullopt;
    state.modified = std::filesystem::last_write_time(path, error);
    if (error)
        return std::nullopt;
    return state;
}

} // namespace sheetlark
