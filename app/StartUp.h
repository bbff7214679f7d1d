#pragma once

#include <functional>

namespace sheetlark {

class MainWindow;

// Makes window look for a new card whenever the mount table changes.
void watchMountsForCards(MainWindow& window);

// The window program from start to end: the application object titled "Sheetlark", the main window
// with the real Linux drive services, open dialog and browser, then the event loop until the main
// window closes, looking for cards as they are mounted. beforeShow, when given, sees the main window
// just before it is first shown. An exception that escapes is shown; the result says whether the run
// ended without one.
bool runWindowProgram(int& argc, char** argv, const std::function<void(MainWindow&)>& beforeShow = {});

} // namespace sheetlark
