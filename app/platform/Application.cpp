// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/platform/Application.h"

#include <clocale>
#include <utility>

#include <QMessageBox>

namespace sheetlark {

Application::Application(int& argc, char** argv, ExceptionReporter reporter)
    : QApplication(argc, argv), m_reporter(std::move(reporter))
{
    // Qt took the whole locale from the environment. Every sentence of the window is English, as the
    // printer's are; the system's reasons in them ("Permission denied") are English too, so that a
    // message reads in one language and says what the printer says of the same file.
    std::setlocale(LC_MESSAGES, "C");
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        report(error);
        return false;
    }
}

void Application::report(const std::exception& error) const
{
    m_reporter(QString::fromLocal8Bit(error.what()));
}

void Application::showExceptionMessage(const QString& message)
{
    QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationName(), message);
}

void ReportException(const std::exception& error)
{
    if (const auto* application = qobject_cast<Application*>(QCoreApplication::instance()))
        application->report(error);
    else
        Application::showExceptionMessage(QString::fromLocal8Bit(error.what()));
}

} // namespace sheetlark
