/*
 * Starts the program: the application object, the real drive, dialog and browser services, the
 * main window, and a mount watch that makes it look for new cards.
 */
#include "app/StartUp.h"

#include <exception>

#include "app/Application.h"
#include "app/MainWindow.h"
#include "app/MountWatch.h"
#include "app/OpenDialog.h"
#include "app/ToolIcons.h"
#include "app/UrlOpener.h"
#include "device/LinuxDrives.h"

namespace sheetlark {

void watchMountsForCards(MainWindow& window)
{
    // Parented to the window, so the watch is deleted with it; a watch whose table could not be
    // opened never calls lookForNewCard.
    auto* watch = new MountWatch(QString::fromLatin1(MountWatch::kMountTable), &window);
    QObject::connect(watch, &MountWatch::mountsChanged, &window, &MainWindow::lookForNewCard);
}

bool runWindowProgram(int& argc, char** argv, const std::function<void(MainWindow&)>& beforeShow)
{
    // Made outside the try, so the catch can still report through it.
    Application application(argc, argv);
    try {
        Application::setApplicationName(QStringLiteral("Sheetlark"));
        Application::setDesktopFileName(QStringLiteral("sheetlark"));
        Application::setWindowIcon(applicationIcon());

        // Declared before the window, so they are destroyed after it and outlive it.
        LinuxDrives drives;
        FileOpenDialog openDialog;
        DesktopUrlOpener urlOpener;
        MainWindow window(drives, openDialog, urlOpener);
        watchMountsForCards(window);
        if (beforeShow)
            beforeShow(window);
        window.show();
        Application::exec();
    } catch (const std::exception& error) {
        application.report(error);
        return false;
    }
    return true;
}

} // namespace sheetlark
