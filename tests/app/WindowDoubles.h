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
#include <QUrl>

#include "app/OpenDialog.h"
#include "app/UrlOpener.h"
#include "device/DriveDiscovery.h"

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

struct FakeDrive {
    std::string mountPoint;
    std::optional<std::string> label;
    bool removable = true;
    bool answers = true;
};

// Drives as a test declares them; a path belongs to the drive with the longest mount point above it.
class FakeDrives final : public DriveServices {
public:
    FakeDrives() = default;
    explicit FakeDrives(std::vector<FakeDrive> drives) : drives_(std::move(drives)) { }

    std::vector<std::string> MountedDrives() override;
    std::string DriveOfPath(const std::string& absolutePath) override;
    bool IsDrive(const std::string& drive) override;
    bool DriveAnswers(const std::string& drive) override;
    bool DriveRemovable(const std::string& drive) override;
    std::optional<std::string> VolumeLabelOf(const std::string& drive) override;

    void AddDrive(FakeDrive drive) { drives_.push_back(std::move(drive)); }
    void RemoveDrive(const std::string& mountPoint)
    {
        std::erase_if(drives_, [&](const FakeDrive& drive) { return drive.mountPoint == mountPoint; });
    }
    int Scans() const { return scans_; }

    // Runs at the start of every scan; a test makes it throw to see a failing handler.
    std::function<void()> onScan;

private:
    const FakeDrive* Find(const std::string& drive) const;

    std::vector<FakeDrive> drives_;
    int scans_ = 0;
};

// The open dialog, answered by the test instead of a user.
class ResponderOpenDialog final : public OpenDialog {
public:
    using Responder = std::function<std::optional<QString>()>;

    // What the dialog was asked to show, call by call.
    struct Request {
        QString title;
        QString fileName;
        QString defaultExt;
        QString filter;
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
    void open(const QUrl& address) override { opened.push_back(address); }
    std::vector<QUrl> opened;
};

// Messages of exceptions that reached the application's display, when the test main runs.
std::vector<QString>& ReportedExceptions();

} // namespace sheetlark::testing
