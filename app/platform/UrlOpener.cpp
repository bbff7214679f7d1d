// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/platform/UrlOpener.h"

#include <QDesktopServices>

namespace sheetlark {

void DesktopUrlOpener::open(const QUrl& address)
{
    QDesktopServices::openUrl(address);
}

} // namespace sheetlark
