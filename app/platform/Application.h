// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <exception>
#include <functional>

#include <QApplication>
#include <QString>

namespace sheetlark {

// The application object. An exception that escapes the handling of an event is shown in a message
// box and the program goes on: a musician in the middle of a session keeps the window and what it shows.
class Application final : public QApplication {
    Q_OBJECT

public:
    // Receives the message of an exception that a handler let escape.
    using ExceptionReporter = std::function<void(const QString& message)>;

    Application(int& argc, char** argv, ExceptionReporter reporter = showExceptionMessage);

    bool notify(QObject* receiver, QEvent* event) override;

    void report(const std::exception& error) const;

    static void showExceptionMessage(const QString& message);

private:
    ExceptionReporter m_reporter;
};

// Reports an exception through the running Application, or in a message box when the application
// object is a plain QApplication.
void ReportException(const std::exception& error);

// Runs work; an exception it lets escape is reported and goes no further, so that none crosses the
// event loop.
template <typename Work> void RunGuarded(Work&& work) noexcept
{
    try {
        std::forward<Work>(work)();
    } catch (const std::exception& error) {
        ReportException(error);
    }
}

} // namespace sheetlark
