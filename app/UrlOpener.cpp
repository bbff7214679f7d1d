#include "app/UrlOpener.h"

#include <QDesktopServices>

namespace sheetlark {

void DesktopUrlOpener::open(const QUrl& address)
{
    QDesktopServices::openUrl(address);
}

} // namespace sheetlark
