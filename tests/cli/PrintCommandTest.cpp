#include "cli/PrintCommand.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "sheets/PatchSheet.h"
#include "tests/support/Fixtures.h"
#include "tests/support/ProgramRun.h"

namespace sheetlark {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

PrintOutcome Print(std::initializer_list<std::string_view> args)
{
    return RunPrintCommand(std::vector<std::string_view>(args));
}

std::size_t Count(const std::string& text, std::string_view what)
{
    std::size_t count = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++count;
    return count;
}

class PrintCommandTest : public ::testing::Test {
protected:
    void SetUp() override { testing::WriteSampleCard(dir.Path()); }
    std::string CardFile() const { return (dir.Path() / "ROLAND" / "BR0" / "Effects3.br1").string(); }

    TempDir dir;
};

TEST_F(PrintCommandTest, AllSheetsBankByBankSeparatedByFormFeedLines)
{
    const PrintOutcome outcome = Print({CardFile()});
    ASSERT_EQ(outcome.status, kPrintOk) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(Count(outcome.out, "\n\f\n"), 129u);
    EXPECT_EQ(Count(outcome.out, "Patch: "), 130u);
    EXPECT_EQ(outcome.out.rfind("Patch: GT01:CLEAN\n", 0), 0u);
    EXPECT_NE(outcome.out.find("\f\nPatch: MT10:"), std::string::npos);
    EXPECT_EQ(outcome.out.back(), '\n');
    EXPECT_NE(outcome.out.substr(outcome.out.size() - 2), "\f\n");
}

TEST_F(PrintCommandTest, OneSheetIsExactlyTheSheetLines)
{
    const PrintOutcome outcome = Print({"--bank", "mtk", "--patch", "3", CardFile()});
    ASSERT_EQ(outcome.status, kPrintOk) << outcome.err;

    SongInfo song{};
    song.fill(0);
    std::copy(testing::kSampleSongName.begin(), testing::kSampleSongName.end(), song.begin());
    const PatchRecord record = testing::SampleCardBanks()[4][2];
    std::string expected;
    for (const std::string& line : PatchSheetLines(SheetContext{4, 3, song, CardFile()}, record))
        expected += line + "\n";
    EXPECT_EQ(outcome.out, expected);
    EXPECT_EQ(outcome.out.rfind("Patch: MT03:", 0), 0u);
    EXPECT_NE(outcome.out.find("\nSong: LARKSONG\nFolder: BR0\nAlgorithm: MSTR TOOL KIT\n\n"), std::string::npos);
}

TEST_F(PrintCommandTest, BankOptionTakesAnyLetterCaseAndBothSpellings)
{
    for (auto args : {std::vector<std::string_view>{"--bank", "gt"}, std::vector<std::string_view>{"--bank=Gt"}}) {
        const std::string file = CardFile();
        args.push_back(file);
        const PrintOutcome outcome = RunPrintCommand(args);
        ASSERT_EQ(outcome.status, kPrintOk) << outcome.err;
        EXPECT_EQ(Count(outcome.out, "Patch: GT"), 80u);
        EXPECT_EQ(Count(outcome.out, "Patch: "), 80u);
    }
}

TEST_F(PrintCommandTest, ListPrintsTheRowsWithTheirTabCaption)
{
    const PrintOutcome all = Print({"--list", CardFile()});
    ASSERT_EQ(all.status, kPrintOk);
    EXPECT_EQ(Count(all.out, "\n"), 130u);
    EXPECT_EQ(all.out.rfind("GT 001  CLEAN\n", 0), 0u);
    EXPECT_NE(all.out.find("\nGT 015  ROCK&RLL\n"), std::string::npos);
    EXPECT_NE(all.out.find("\nMTK 010  MASTER 1\n"), std::string::npos);

    const PrintOutcome mc = Print({"--list", "--bank", "MC", CardFile()});
    EXPECT_EQ(Count(mc.out, "\nMC "), 19u);
    EXPECT_EQ(Count(mc.out, "\n"), 20u);
}

TEST_F(PrintCommandTest, RelativePathNamesTheFolderItIsIn)
{
    const fs::path before = fs::current_path();
    fs::current_path(dir.Path() / "ROLAND");
    const PrintOutcome outcome = Print({"--bank", "LN", "--patch", "1", "./BR0/../BR0/Effects3.br1"});
    fs::current_path(before);
    ASSERT_EQ(outcome.status, kPrintOk) << outcome.err;
    EXPECT_NE(outcome.out.find("\nFolder: BR0\n"), std::string::npos);
}

TEST_F(PrintCommandTest, MissingSongFileGivesEightBlanks)
{
    fs::remove(dir.Path() / "ROLAND" / "BR0" / "SONGINF2.BR0");
    const PrintOutcome outcome = Print({"--bank", "EX", "--patch", "2", CardFile()});
    EXPECT_NE(outcome.out.find("\nSong:         \n"), std::string::npos);
}

struct UsageCase {
    const char* name;
    std::vector<std::string_view> args;
    int status;
    const char* outStart;
    const char* errPart;
};

class PrintUsageTest : public ::testing::TestWithParam<UsageCase> {};

TEST_P(PrintUsageTest, StatusAndMessage)
{
    const UsageCase& c = GetParam();
    const PrintOutcome outcome = RunPrintCommand(c.args);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.out.rfind(c.outStart, 0), 0u) << outcome.out;
    EXPECT_NE(outcome.err.find(c.errPart), std::string::npos) << outcome.err;
    if (c.status == kPrintBadUsage) {
        EXPECT_NE(outcome.err.find("usage: sheetlark-print"), std::string::npos);
    }
}

const UsageCase kUsageCases[] = {
    {"Help", {"--help"}, kPrintOk, "usage: sheetlark-print [--list]", ""},
    {"Version", {"--version"}, kPrintOk, "sheetlark-print 1.01\n", ""},
    {"NoFile", {}, kPrintBadUsage, "", "no effects file"},
    {"TwoFiles", {"a", "b"}, kPrintBadUsage, "", "more than one"},
    {"UnknownOption", {"--colour", "a"}, kPrintBadUsage, "", "unknown option '--colour'"},
    {"PatchWithoutBank", {"--patch", "1", "a"}, kPrintBadUsage, "", "--patch needs --bank"},
    {"UnknownBank", {"--bank", "XY", "a"}, kPrintBadUsage, "", "--bank takes"},
    {"BankWithoutValue", {"a", "--bank"}, kPrintBadUsage, "", "--bank takes"},
    {"PatchZero", {"--bank", "GT", "--patch", "0", "a"}, kPrintBadUsage, "", "--patch takes"},
    {"PatchNotANumber", {"--bank", "GT", "--patch", "1x", "a"}, kPrintBadUsage, "", "--patch takes"},
    {"PatchBeyondBank", {"--bank", "MC", "--patch", "21", "a"}, kPrintBadUsage, "", "patches 1 to 20"},
    {"MissingFile", {"/nonexistent/Effects3.br1"}, kPrintCannotOpen, "",
     "sheetlark-print: cannot open '/nonexistent/Effects3.br1': No such file or directory\n"},
    {"Folder", {"/"}, kPrintCannotOpen, "", "cannot open '/': Is a directory"},
    {"Device", {"/dev/null"}, kPrintCannotOpen, "", "cannot open '/dev/null': not a regular file"},
};

INSTANTIATE_TEST_SUITE_P(Cases, PrintUsageTest, ::testing::ValuesIn(kUsageCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The real program, given a FIFO that no one writes to, must answer at once instead of waiting.
TEST(PrintProgramTest, FifoAsTheEffectsFileFailsAtOnce)
{
    TempDir dir;
    const std::string fifo = (dir.Path() / "Effects3.br1").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    const testing::ProgramRun run = testing::RunProgram(SHEETLARK_PRINT_PROGRAM, {fifo});
    ASSERT_TRUE(run.finished) << "sheetlark-print blocked on a FIFO";
    EXPECT_EQ(run.status, kPrintCannotOpen);
}

} // namespace
} // namespace sheetlark
