// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Stand-ins for the window's services, for tests that build a MainWindow without a desktop:
//
//   FakeDrives drives;                 // or the real LinuxDrives
//   ResponderOpenDialog dialog;        // dialog.respond = AcceptFile("/path/Effects3.br1");
//   RecordingUrlOpener browser;
//   MainWindow window(drives, dialog, browser);
//
// Link sheetlark_app_test_support; sheetlark_app_test_main provides a main() that runs GoogleTest
// inside a sheetlark::Application on the offscreen platform.

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <QString>
#include <QStringList>
#include <QUrl>

#include "app/platform/OpenDialog.h"
#include "app/platform/UrlOpener.h"
#include "device/DriveDiscovery.h"
#include "tests/support/FakeDrives.h"

// GoogleTest prints these as text rather than as bytes.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QUrl& address, std::ostream* out)
{
    *out << address.toString().toStdString();
}

namespace sheetlark::testing {

// The open dialog, answered by the test instead of a user.
class ResponderOpenDialog final : public OpenDialog {
public:
    using Responder = std::function<std::optional<QString>()>;

    // What the dialog was asked to show, call by call.
    struct Request {
        QString title;
        QString fileName;
        QString defaultExt;
        QStringList filters;
        QString initialDir;
    };

    Responder respond = [] { return std::optional<QString>(); };
    std::vector<Request> requests;

protected:
    std::optional<QString> choose(QWidget* parent) override;
};

ResponderOpenDialog::Responder AcceptFile(const QString& path);
ResponderOpenDialog::Responder CancelDialog();

class RecordingUrlOpener final : public UrlOpener {
public:
    bool open(const QUrl& address) override
    {
        opened.push_back(address);
        return answer;
    }
    std::vector<QUrl> opened;
    bool answer = true; // false plays a page that cannot be shown
};

// Messages of exceptions that reached the application's display, when the test main runs.
std::vector<QString>& ReportedExceptions();

} // namespace sheetlark::testing
