// SPDX-License-Identifier: GPL-3.0-or-later
// The program entry of the window. It returns 0 also after an exception was shown.
#include "app/window/StartUp.h"

int main(int argc, char** argv)
{
    return sheetlark::RunWindowProgram(argc, argv);
}
