// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QUrl>

namespace sheetlark {

// Hands an address to the desktop's default browser. Tests put a recorder in its place.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;

    // The result is not looked at: a missing browser goes unreported.
    virtual void open(const QUrl& address) = 0;
};

class DesktopUrlOpener final : public UrlOpener {
public:
    void open(const QUrl& address) override;
};

} // namespace sheetlark
