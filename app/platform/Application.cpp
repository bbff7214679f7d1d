// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/platform/Application.h"

#include <utility>

#include <QMessageBox>

namespace sheetlark {

Application::Application(int& argc, char** argv, ExceptionReporter reporter)
    : QApplication(argc, argv), m_reporter(std::move(reporter))
{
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
