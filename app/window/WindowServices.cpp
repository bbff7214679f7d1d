// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/WindowServices.h"

#include "app/output/PrintDialogs.h"
#include "app/output/SaveDialog.h"
#include "app/output/SheetChoice.h"
#include "app/platform/OpenDialog.h"
#include "app/platform/Settings.h"
#include "app/platform/UrlOpener.h"
#include "app/platform/UserNotice.h"
#include "device/LinuxDrives.h"

namespace sheetlark {

struct DesktopServices::Implementations {
    LinuxDrives drives;
    FileOpenDialog openDialog;
    DesktopUrlOpener urlOpener;
    ModalSheetChoice choice;
    FileSaveDialog save;
    QtPrintDialogs print;
    MessageBoxNotice notice;
};

DesktopServices::DesktopServices() : m_implementations(std::make_unique<Implementations>()) { }

DesktopServices::~DesktopServices() = default;

WindowServices DesktopServices::services()
{
    Implementations& real = *m_implementations;
    return {real.drives, real.openDialog, real.urlOpener, {real.choice, real.save, real.print, real.notice},
        Settings::defaultFilePath(), SnapshotRoot(std::nullopt, ProcessEnvironment())};
}

} // namespace sheetlark
