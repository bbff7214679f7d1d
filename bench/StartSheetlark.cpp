// SPDX-License-Identifier: GPL-3.0-or-later
// The window's start-up as the program runs it (the same RunWindowProgram as app/main.cpp, with the
// real drive services, open dialog and browser), ended by the probe once the window is shown and idle.
// The shipping program has no such ending; this launcher exists so that it needs none.
#include "app/window/MainWindow.h"
#include "app/window/StartUp.h"
#include "bench/IdleProbe.h"

int main(int argc, char** argv)
{
    return sheetlark::RunWindowProgram(argc, argv, sheetlark::bench::ExitWhenShownAndIdle);
}
