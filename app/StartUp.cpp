#include "app/StartUp.h"

#include <exception>

#include "app/AboutForm.h"
#include "app/Application.h"
#include "app/FormMain.h"
#include "app/OpenDialog.h"
#include "app/ToolIcons.h"
#include "app/UrlOpener.h"
#include "device/LinuxDrives.h"

namespace sheetlark {

bool RunWindowProgram(int& argc, char** argv, const std::function<void(TForm1&)>& beforeShow)
{
    Application application(argc, argv);
    try {
        Application::setApplicationName(QStringLiteral("Sheetlark"));
        Application::setDesktopFileName(QStringLiteral("sheetlark"));
        Application::setWindowIcon(ApplicationIcon());

        LinuxDrives drives;
        FileOpenDialog openDialog;
        DesktopUrlOpener urlOpener;
        TForm1 form1(drives, openDialog, urlOpener);
        TFormAbout formAbout(form1);
        form1.SetFormAbout(&formAbout);
        if (beforeShow)
            beforeShow(form1);
        form1.show();
        Application::exec();
    } catch (const std::exception& error) {
        application.Report(error);
        return false;
    }
    return true;
}

} // namespace sheetlark
