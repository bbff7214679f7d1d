// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window's output commands (Print, Print Preview, Export PDF, Save Sheets As) with their dialogs
// answered by the test (WindowDoubles.h).

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/app/WindowFixture.h"

namespace sheetlark::testing {

// A window with the sample card open.
class OutputTest : public WindowTest {
protected:
    void SetUp() override;

    void Trigger(const char* actionName);
    std::filesystem::path EffectsFile() const { return temp.Path() / "card" / "ROLAND" / "BR0" / "Effects3.br1"; }
    // The files in folder, by name.
    static std::vector<std::string> FilesIn(const std::filesystem::path& folder);
};

// Output of a program with its arguments; fails the test when it does not run.
std::string CommandOutput(const std::string& program, const std::vector<std::string>& args);
int PdfPageCount(const std::filesystem::path& pdf);

} // namespace sheetlark::testing
