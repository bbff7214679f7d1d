// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/WindowServices.h"

#include "app/output/PrintDialogs.h"
#include "app/output/SaveDialog.h"
#include "app/output/SheetChoice.h"
#include "app/output/UserNotice.h"
#include "app/platform/OpenDialog.h"
#include "app/platform/UrlOpener.h"
#include "app/window/Settings.h"
#include "device/LinuxDrives.h"

namespace sheetlark {

struct DesktopServices::Parts {
    LinuxDrives drives;
    FileOpenDialog openDialog;
    DesktopUrlOpener urlOpener;
    ModalSheetChoice choice;
    FileSaveDialog save;
    QtPrintDialogs print;
    MessageBoxNotice notice;
};

DesktopServices::DesktopServices() : m_parts(std::make_unique<Parts>()) { }

DesktopServices::~DesktopServices() = default;

WindowServices DesktopServices::services()
{
    Parts& parts = *m_parts;
    return {parts.drives, parts.openDialog, parts.urlOpener, {parts.choice, parts.save, parts.print, parts.notice},
        Settings::defaultFilePath(), SnapshotRoot(std::nullopt, ProcessEnvironment())};
}

} // namespace sheetlark
