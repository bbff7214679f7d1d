// The program entry of the window: the application object, the main window, then the About box,
// which reads the main window's version text.
#include <exception>

#include "app/AboutForm.h"
#include "app/Application.h"
#include "app/FormMain.h"
#include "app/OpenDialog.h"
#include "app/ToolIcons.h"
#include "app/UrlOpener.h"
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
        form1.show();
        sheetlark::Application::exec();
    } catch (const std::exception& error) {
        application.Report(error);
    }
    return 0;
}
