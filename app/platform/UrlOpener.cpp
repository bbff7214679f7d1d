// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/platform/UrlOpener.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace sheetlark {

// The desktop's opener runs detached and never tells that a local page was missing; that is asked first.
bool DesktopUrlOpener::open(const QUrl& address)
{
    if (address.isLocalFile() && !QFileInfo(address.toLocalFile()).isFile())
        return false;
    return QDesktopServices::openUrl(address);
}

} // namespace sheetlark
