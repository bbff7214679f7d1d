// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFile>
#include <QString>

#include "sheets/DisplayText.h"

namespace sheetlark {

// A file system path for the window's texts (status bar, title, menus), by the rule the sheets' Folder
// line follows: bytes that are not UTF-8 and control characters show as U+FFFD, so that no name can
// break a line or forge one.
inline QString DisplayPath(const QString& path)
{
    return QString::fromStdString(FileSystemText(QFile::encodeName(path).toStdString()));
}

// A sentence of a message bar begins with a capital; on standard error the same words follow
// "sheetlark: " in lower case.
inline QString Capitalised(QString sentence)
{
    if (!sentence.isEmpty())
        sentence[0] = sentence[0].toUpper();
    return sentence;
}

} // namespace sheetlark
