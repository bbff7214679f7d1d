// The window's start-up as the program runs it (app/main.cpp, step by step, with the real drive
// services, open dialog and browser), ended by the probe once the window is shown and idle.
// The shipping program has no such ending; this launcher exists so that it needs none.
#include <exception>

#include "app/AboutForm.h"
#include "app/Application.h"
#include "app/FormMain.h"
#include "app/OpenDialog.h"
#include "app/ToolIcons.h"
#include "app/UrlOpener.h"
#include "bench/IdleProbe.h"
#include "device/LinuxDrives.h"

int main(int argc, char** argv)
{
    sheetlark::Application application(argc, argv);
    try {
        sheetlark::Application::setApplicationName(QStringLiteral("Sheetlark"));
        sheetlark::Application::setDesktopFileName(QStringLiteral("sheetlark"));
        sheetlark::Application::setWindowIcon(sheetlark::ApplicationIcon());

        sheetlark::LinuxDrives drives;
        sheetlark::FileOpenDialog openDialog;
        sheetlark::DesktopUrlOpener urlOpener;
        sheetlark::TForm1 form1(drives, openDialog, urlOpener);
        sheetlark::TFormAbout formAbout(form1);
        form1.SetFormAbout(&formAbout);
        sheetlark::bench::ExitWhenShownAndIdle(form1);
        form1.show();
        sheetlark::Application::exec();
    } catch (const std::exception& error) {
        application.Report(error);
        return 1;
    }
    return 0;
}
