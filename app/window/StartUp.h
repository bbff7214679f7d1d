// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QString>

namespace sheetlark {

class MainWindow;

// Makes window look for a new card whenever the mount table changes.
void WatchMountsForCards(MainWindow& window);

// What the command line asks of the window program.
struct WindowArguments {
    std::optional<int> exitStatus; // --help, --version or bad usage: print and end without a window
    QString output; // for standard output (help, version)
    QString error; // for standard error (bad usage)
    QString fileName; // the effects file to open at start, or empty
    // fileName as the bytes the command line gave, which need not be UTF-8: these are opened.
    std::string nativeFileName;
};

// sheetlark [--help] [--version] [FILE]; arguments holds the program name first, and Qt's own options
// were taken out by the application object. nativeArguments, when given, holds the same arguments as
// the system passed them, for the file's name.
WindowArguments ParseWindowArguments(
    const QStringList& arguments, const std::vector<std::string>& nativeArguments = {});

// --help, --version or bad usage, judged among arguments that may still hold Qt's own options, or
// nothing when the window is to start.
std::optional<WindowArguments> ParseHelpOrVersion(const QStringList& arguments);

// The window program from start to end: the command line, then the application object titled
// "Sheetlark", the main window with the real Linux drive services, open dialog and browser, the file
// named on the command line, then the event loop until the main window closes. beforeShow, when given,
// sees the main window just before it is first shown. An exception that escapes is shown. Returns the
// program's exit status.
int RunWindowProgram(int& argc, char** argv, const std::function<void(MainWindow&)>& beforeShow = {});

} // namespace sheetlark
