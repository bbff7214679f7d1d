// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QUrl>

namespace sheetlark {

// Hands an address to the desktop's default browser. Tests put a recorder in its place.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;

    // False when the address cannot be shown: a local page that is not there, or no browser to start.
    virtual bool open(const QUrl& address) = 0;
};

// The manual's address as the build configured it; the source tree's page when the program runs from
// its build tree and the configured page was never installed.
QUrl ManualAddress();

class DesktopUrlOpener final : public UrlOpener {
public:
    bool open(const QUrl& address) override;
};

} // namespace sheetlark
