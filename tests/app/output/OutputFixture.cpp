// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/app/output/OutputFixture.h"

#include <algorithm>

#include <QAction>

#include "tests/support/ProgramRun.h"

namespace sheetlark::testing {

namespace fs = std::filesystem;

void OutputTest::SetUp()
{
    WindowTest::SetUp();
    WriteSampleCard(temp.Path() / "card");
    OpenAccepting(EffectsFile());
}

void OutputTest::Trigger(const char* actionName)
{
    QAction& action = WindowAction(*window, actionName);
    ASSERT_TRUE(action.isEnabled()) << actionName;
    action.trigger();
}

std::vector<std::string> OutputTest::FilesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string CommandOutput(const std::string& program, const std::vector<std::string>& args)
{
    const ProgramRun run = RunProgram(program.find('/') == std::string::npos ? "/usr/bin/" + program : program, args);
    EXPECT_EQ(run.status, 0) << program << ": " << run.err;
    return run.out;
}

int PdfPageCount(const fs::path& pdf)
{
    const std::string info = CommandOutput("pdfinfo", {pdf.string()});
    const auto at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

} // namespace sheetlark::testing
