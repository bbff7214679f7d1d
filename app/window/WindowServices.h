// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include <QString>

#include "app/output/SheetOutput.h"
#include "archive/SnapshotRoot.h"

namespace sheetlark {

class DriveServices;
class OpenDialog;
class UrlOpener;

// Everything through which the main window reaches the system. The program gives it the real
// services (DesktopServices below), a test its stand-ins; what is referred to outlives the window.
struct WindowServices {
    DriveServices& drives; // the card scan and the volume probe
    OpenDialog& openDialog; // the open-file dialog
    UrlOpener& urlOpener; // the browser for the manual
    SheetOutputDialogs outputDialogs; // the sheet choice, save, print and notice dialogs
    QString settingsFile; // the window's settings file
    SnapshotRootResult snapshotRoot; // the snapshot store, or why there is none
};

// The real services of the window program: Linux's drives, Qt's dialogs, the desktop's browser, the
// settings file in the XDG config folder and the snapshot store the environment names.
class DesktopServices {
public:
    DesktopServices();
    ~DesktopServices();
    DesktopServices(const DesktopServices&) = delete;
    DesktopServices& operator=(const DesktopServices&) = delete;

    WindowServices services();

private:
    struct Implementations;
    std::unique_ptr<Implementations> m_implementations;
};

} // namespace sheetlark
