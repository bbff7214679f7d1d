// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Stand-ins for the window's services, for tests that build a MainWindow without a desktop:
//
//   FakeDrives drives;                 // or the real LinuxDrives
//   WindowDoubles doubles(folder);     // doubles.dialog.respond = AcceptFile("/path/Effects3.br1");
//   MainWindow window(doubles.ServicesWith(drives));
//
// Link sheetlark_app_test_support; sheetlark_app_test_main provides a main() that runs GoogleTest
// inside a sheetlark::Application on the offscreen platform.

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <QString>
#include <QStringList>
#include <QUrl>

#include "app/output/PrintDialogs.h"
#include "app/output/SaveDialog.h"
#include "app/output/SheetChoice.h"
#include "app/platform/OpenDialog.h"
#include "app/platform/UrlOpener.h"
#include "app/platform/UserNotice.h"
#include "app/window/WindowServices.h"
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
    using Request = OpenRequest;

    Responder respond = [] { return std::optional<QString>(); };
    // What the dialog was asked to show, call by call.
    std::vector<Request> requests;

protected:
    std::optional<QString> choose(QWidget* parent, const OpenRequest& request) override;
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

class ResponderSheetChoice final : public SheetChoice {
public:
    // What the choice answers; nothing plays the user who cancelled.
    std::function<std::optional<PatchSelection>(const SheetChoiceOffer&)> respond
        = [](const SheetChoiceOffer&) { return std::optional<PatchSelection>(PatchSelection {}); };
    std::vector<SheetChoiceOffer> offers;

    std::optional<PatchSelection> choose(QWidget*, const SheetChoiceOffer& offer) override
    {
        offers.push_back(offer);
        return respond(offer);
    }
};

// Plays the user who typed a name, picked the type answerType (an index into the request's
// types) and, for an existing file, confirmed its replacement.
class ResponderSaveDialog final : public SaveDialog {
public:
    std::optional<QString> answer;
    std::size_t answerType = 0;
    std::vector<SaveRequest> requests;

    std::optional<SaveChoice> chooseFile(QWidget*, const SaveRequest& request) override
    {
        requests.push_back(request);
        if (!answer)
            return std::nullopt;
        return SaveChoice {*answer, answerType};
    }
};

// The print dialog sends the job to a PDF file; the preview draws its pages into one.
class PdfPrintDialogs final : public PrintDialogs {
public:
    explicit PdfPrintDialogs(std::filesystem::path pdf) : m_pdf(std::move(pdf)) { }

    bool choosePrinter(QPrinter& printer, int pageCount, QWidget* parent) override;
    void preview(QPrinter& printer, const std::function<void(QPrinter*)>& paint, QWidget* parent) override;

    int offeredPages = 0;
    int firstPage = 0; // a page range the user typed; 0 for all pages

private:
    std::filesystem::path m_pdf;
};

class RecordingNotice final : public UserNotice {
public:
    std::vector<QString> warnings;
    std::vector<QString> questions;
    bool answer = false; // false plays the user who chose Cancel
    void warn(QWidget*, const QString&, const QString& text) override { warnings.push_back(text); }
    bool confirm(QWidget*, const QString&, const QString& text, const QString&) override
    {
        questions.push_back(text);
        return answer;
    }
};

// Stand-ins for every service of the window but the drives. What the window keeps goes into folder:
// its settings file, its snapshot store ("store") and what the print dialog prints ("printed.pdf").
struct WindowDoubles {
    explicit WindowDoubles(const std::filesystem::path& folder);

    WindowServices ServicesWith(DriveServices& drives);

    ResponderOpenDialog dialog;
    RecordingUrlOpener browser;
    ResponderSheetChoice choice;
    ResponderSaveDialog save;
    PdfPrintDialogs print;
    RecordingNotice notice;
    std::filesystem::path settingsFile;
    std::filesystem::path snapshotRoot;
};

// Messages of exceptions that reached the application's display while a test ran; a test that
// leaves one here fails (tests/app/AppTestMain.cpp), so a test that provokes one clears it.
std::vector<QString>& ReportedExceptions();

// Runs the registered tests inside the window's application object, titled as the program is. An
// exception that a slot reported fails the test that was running.
int RunWindowTests(int& argc, char** argv);

} // namespace sheetlark::testing
