// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/app/WindowDoubles.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPrinter>

#include "app/platform/Application.h"

namespace sheetlark::testing {

std::optional<QString> ResponderOpenDialog::choose(QWidget*, const OpenRequest& request)
{
    requests.push_back(request);
    return respond();
}

ResponderOpenDialog::Responder AcceptFile(const QString& path)
{
    return [path] { return std::optional<QString>(path); };
}

ResponderOpenDialog::Responder CancelDialog()
{
    return [] { return std::optional<QString>(); };
}

bool PdfPrintDialogs::choosePrinter(QPrinter& printer, int pageCount, QWidget*)
{
    offeredPages = pageCount;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(m_pdf.string()));
    if (firstPage > 0) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(firstPage, pageCount);
    }
    return true;
}

void PdfPrintDialogs::preview(QPrinter& printer, const std::function<void(QPrinter*)>& paint, QWidget*)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(m_pdf.string()));
    paint(&printer);
}

WindowDoubles::WindowDoubles(const std::filesystem::path& folder)
    : print(folder / "printed.pdf"), settingsFile(folder / "sheetlark.conf"), snapshotRoot(folder / "store")
{
}

WindowServices WindowDoubles::ServicesWith(DriveServices& drives)
{
    return {drives, dialog, browser, {choice, save, print, notice}, QFile::decodeName(settingsFile.c_str()),
        {snapshotRoot, {}}};
}

std::vector<QString>& ReportedExceptions()
{
    static std::vector<QString> messages;
    return messages;
}

namespace {

// Fails the test that ends while an exception a slot reported is still unread. It ends before the
// result printer hears of the test, so the failure shows under that test.
class ReportedExceptionCheck final : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        for (const QString& message : ReportedExceptions())
            ADD_FAILURE() << "a slot reported an exception: " << message.toStdString();
        ReportedExceptions().clear();
    }
};

} // namespace

int RunWindowTests(int& argc, char** argv)
{
    Application application(argc, argv, [](const QString& message) { ReportedExceptions().push_back(message); });
    Application::setApplicationName(QStringLiteral("Sheetlark"));
    ::testing::UnitTest::GetInstance()->listeners().Append(new ReportedExceptionCheck);
    return RUN_ALL_TESTS();
}

} // namespace sheetlark::testing
