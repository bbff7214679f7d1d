// SPDX-License-Identifier: GPL-3.0-or-later
// The main of every window test program: GoogleTest inside the window's application object, on Qt's
// offscreen platform unless the caller chose another. Exceptions that reach the application's display
// are recorded, not shown, and fail the test that was running unless it read them. The window's
// settings and snapshots go to the run's own home folder (tests/support/TestHome.h). A program whose
// tests need what the machine may lack says so with a TestPrecondition, and exits 77 without it.
// Every program runs in the C locale, whatever the desk's language, and so do the programs it starts.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <QtGlobal>

#include "tests/app/AppTestMain.h"
#include "tests/app/WindowDoubles.h"

namespace sheetlark::testing {

namespace {

constexpr int kSkipped = 77;

std::vector<std::function<std::string()>>& Preconditions()
{
    static std::vector<std::function<std::string()>> missing;
    return missing;
}

} // namespace

TestPrecondition::TestPrecondition(std::function<std::string()> missing)
{
    Preconditions().push_back(std::move(missing));
}

} // namespace sheetlark::testing

int main(int argc, char** argv)
{
    // C with UTF-8 rather than plain C: Qt switches a locale without UTF-8 to C.UTF-8 itself, and warns.
    ::setenv("LC_ALL", "C.UTF-8", 1);
    ::unsetenv("LANGUAGE");
    for (const auto& missing : sheetlark::testing::Preconditions()) {
        if (const std::string reason = missing(); !reason.empty()) {
            std::printf("skipped: %s\n", reason.c_str());
            return sheetlark::testing::kSkipped;
        }
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    return sheetlark::testing::RunWindowTests(argc, argv);
}
