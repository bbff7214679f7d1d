/*
 * Wraps event delivery so that a std::exception thrown by an event handler goes to a reporter
 * instead of ending the program. ReportException gives code outside event delivery the same
 * reporter, and falls back to a message box when the application object is not an Application.
 */
#include "app/Application.h"

#include <utility>

#include <QMessageBox>

namespace sheetlark {

Application::Application(int& argc, char** argv, ExceptionReporter reporter)
    : QApplication(argc, argv), reporter_(std::move(reporter))
{
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        Report(error);
        // The event is treated as unhandled and the event loop goes on with the next one; only
        // std::exception is caught here.
        return false;
    }
}

void Application::Report(const std::exception& error) const
{
    reporter_(QString::fromLocal8Bit(error.what()));
}

void Application::ShowExceptionMessage(const QString& message)
{
    QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationName(), message);
}

void ReportException(const std::exception& error)
{
    if (const auto* application = qobject_cast<Application*>(QCoreApplication::instance()))
        application->Report(error);
    else
        Application::ShowExceptionMessage(QString::fromLocal8Bit(error.what()));
}

} // namespace sheetlark
