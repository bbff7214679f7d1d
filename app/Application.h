#pragma once

#include <exception>
#include <functional>

#include <QApplication>
#include <QString>

namespace sheetlark {

// The application object. An exception that escapes the handling of an event is shown in a message
// box and the program goes on, as the user of the original window was used to.
class Application final : public QApplication {
    Q_OBJECT

public:
    // Receives the message of an exception that a handler let escape.
    using ExceptionReporter = std::function<void(const QString& message)>;

    Application(int& argc, char** argv, ExceptionReporter reporter = ShowExceptionMessage);

    bool notify(QObject* receiver, QEvent* event) override;

    void Report(const std::exception& error) const;

    static void ShowExceptionMessage(const QString& message);

private:
    ExceptionReporter reporter_;
};

// Reports an exception through the running Application, or in a message box when the application
// object is a plain QApplication.
void ReportException(const std::exception& error);

} // namespace sheetlark
