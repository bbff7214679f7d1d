#include "app/UrlOpener.h"

#include <QDesktopServices>

namespace sheetlark {

void DesktopUrlOpener::Open(const QUrl& address)
{
    QDesktopServices::openUrl(address);
}

} // namespace sheetlark
