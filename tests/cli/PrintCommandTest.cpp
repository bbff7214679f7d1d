// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/PrintCommand.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>

#include "archive/SnapshotInfo.h"
#include "archive/SnapshotRoot.h"
#include "tests/support/Fixtures.h"
#include "tests/support/ProgramRun.h"

namespace sheetlark {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Passes args as views: each string in the list must live until the command returns, which
// temporaries such as CardFile() do, as they last to the end of the full expression.
PrintOutcome Print(std::initializer_list<std::string_view> args)
{
    return RunPrintCommand(std::vector<std::string_view>(args));
}

// Counts matches that do not overlap: the search resumes after each match, so Count("aaaa", "aa")
// is 2. what must not be empty, as an empty what is found at the same place each time.
std::size_t Count(const std::string& text, std::string_view what)
{
    std::size_t count = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++count;
    return count;
}

class PrintCommandTest : public ::testing::Test {
protected:
    // Writes the sample card, whose effects file is ROLAND/BR0/Effects3.br1 under dir.
    void SetUp() override { testing::WriteSampleCard(dir.Path()); }
    std::string CardFile() const { return (dir.Path() / "ROLAND" / "BR0" / "Effects3.br1").string(); }

    TempDir dir;
};

// The sample card has 130 patches: 129 form-feed lines sit between their sheets and none after the
// last, and the first sheet is GT01.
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
    // Bank letters in lower case still select the MTK bank, whose sheets are labelled MT; the
    // output is that one sheet, with no form feed.
    const PrintOutcome outcome = Print({"--bank", "mtk", "--patch", "3", CardFile()});
    ASSERT_EQ(outcome.status, kPrintOk) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.out,
        "Patch: MT03:SPOKEN\n"
        "\n"
        "Song: LARKSONG\n"
        "Folder: BR0\n"
        "Algorithm: MSTR TOOL KIT\n"
        "\n"
        "Input:\n"
        "  Gain: +2 dB\n"
        "  DelayTime: 0 ms\n"
        "  SplitFreq_L: 80 Hz\n"
        "  SplitFreq_H: 4.0 kHz\n"
        "\n"
        "Compressor: On\n"
        "  Lo Threshold: -6 dB\n"
        "  Lo Ratio: 1:2.00\n"
        "  Lo Attack: 40 ms\n"
        "  Lo Release: 500 ms\n"
        "  Mid Threshold: -4 dB\n"
        "  Mid Ratio: 1:1.60\n"
        "  Mid Attack: 30 ms\n"
        "  Mid Release: 315 ms\n"
        "  Hi Threshold: -2 dB\n"
        "  Hi Ratio: 1:1.40\n"
        "  Hi Attack: 20 ms\n"
        "  Hi Release: 199 ms\n"
        "\n"
        "Mixer:\n"
        "  Lo Level: 0 dB\n"
        "  Mid Level: +2 dB\n"
        "  Hi Level: -2 dB\n"
        "\n"
        "Limiter: Off\n"
        "\n"
        "Output:\n"
        "  Level: 0 dB\n");
}

TEST_F(PrintCommandTest, BankOptionTakesAnyLetterCaseAndBothSpellings)
{
    // Both spellings, a separate value and --bank=, each in mixed case.
    for (auto args : {std::vector<std::string_view> {"--bank", "gt"}, std::vector<std::string_view> {"--bank=Gt"}}) {
        // args holds views, so the path is kept in a named string that outlives RunPrintCommand.
        const std::string file = CardFile();
        args.push_back(file);
        const PrintOutcome outcome = RunPrintCommand(args);
        ASSERT_EQ(outcome.status, kPrintOk) << outcome.err;
        // Only the 80 GT sheets are printed.
        EXPECT_EQ(Count(outcome.out, "Patch: GT"), 80u);
        EXPECT_EQ(Count(outcome.out, "Patch: "), 80u);
    }
}

// One row per patch, each ending in a newline: 130 rows for the card. The MC bank's 20 rows give
// 20 newlines, but only 19 rows follow a newline, as the first starts the output.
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
    // The working folder is put back before any ASSERT, so a failing test does not leave it
    // changed for later tests; the name with .. still gives BR0 as the folder.
    fs::current_path(dir.Path() / "ROLAND");
    const PrintOutcome outcome = Print({"--bank", "LN", "--patch", "1", "./BR0/../BR0/Effects3.br1"});
    fs::current_path(before);
    ASSERT_EQ(outcome.status, kPrintOk) << outcome.err;
    EXPECT_NE(outcome.out.find("\nFolder: BR0\n"), std::string::npos);
}

TEST_F(PrintCommandTest, MissingSongFileGivesEightBlanks)
{
    // The EX 002 sheet still prints; only its Song line is blank.
    fs::remove(dir.Path() / "ROLAND" / "BR0" / "SONGINF2.BR0");
    const PrintOutcome outcome = Print({"--bank", "EX", "--patch", "2", CardFile()});
    EXPECT_NE(outcome.out.find("\nSong:         \n"), std::string::npos);
}

// outStart must begin out, and "" accepts any out; errPart must appear somewhere in err, and ""
// always does.
struct UsageCase {
    const char* name;
    std::vector<std::string_view> args;
    int status;
    const char* outStart;
    const char* errPart;
};

class PrintUsageTest : public ::testing::TestWithParam<UsageCase> { };

TEST_P(PrintUsageTest, StatusAndMessage)
{
    const UsageCase& c = GetParam();
    const PrintOutcome outcome = RunPrintCommand(c.args);
    EXPECT_EQ(outcome.status, c.status);
    // rfind(x, 0) == 0 tests that out starts with x.
    EXPECT_EQ(outcome.out.rfind(c.outStart, 0), 0u) << outcome.out;
    EXPECT_NE(outcome.err.find(c.errPart), std::string::npos) << outcome.err;
    // --diff and --find share status 2 between bad usage and a file that cannot be read; only bad
    // usage shows the usage
    const bool cannotOpen = std::string_view(c.errPart).find("cannot open") != std::string_view::npos;
    EXPECT_EQ(
        outcome.err.find("usage: sheetlark-print") != std::string::npos, c.status == kPrintBadUsage && !cannotOpen);
}

// --format values are matched in exact case, unlike --bank: JSON is refused. Control characters in
// a file name come back escaped, ESC as \033, CR as \r and DEL as \177, so err holds none raw.
// DiffMissingOld expects both files reported, the missing one and the directory, not only the
// first.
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
    // the printer's bad-input table covers files that cannot be opened; this row is about the name
    {"NameThatWouldDriveTheTerminal", {"/nonexistent/\x1b[2J\r\x7f"}, kPrintCannotOpen, "",
        "cannot open '/nonexistent/\\033[2J\\r\\177': No such file or directory\n"},
    {"ListAndDiffTogether", {"--list", "--diff", "a", "b"}, kPrintBadUsage, "", "exclude one another"},
    {"ListAndFindTogether", {"--find", "x", "--list", "a"}, kPrintBadUsage, "", "exclude one another"},
    {"DiffWithOneFile", {"--diff", "a"}, kPrintBadUsage, "", "--diff needs two effects files"},
    {"DiffWithThreeFiles", {"--diff", "a", "b", "c"}, kPrintBadUsage, "", "--diff takes two effects files"},
    {"FindWithoutText", {"a", "--find"}, kPrintBadUsage, "", "--find takes a text"},
    {"FindEmptyText", {"--find=", "a"}, kPrintBadUsage, "", "--find takes a text"},
    {"FindWithoutFile", {"--find", "x"}, kPrintBadUsage, "", "no effects file"},
    {"UnknownFormat", {"--format", "xml", "a"}, kPrintBadUsage, "", "--format takes text, json or csv"},
    {"FormatWithoutValue", {"a", "--format"}, kPrintBadUsage, "", "--format takes"},
    {"FormatInUpperCase", {"--format=JSON", "a"}, kPrintBadUsage, "", "--format takes"},
    {"FormatWithList", {"--format", "csv", "--list", "a"}, kPrintBadUsage, "", "--format writes sheets"},
    {"FormatWithDiff", {"--diff", "a", "b", "--format=json"}, kPrintBadUsage, "", "--format writes sheets"},
    {"FormatWithFind", {"--find", "x", "--format", "text", "a"}, kPrintBadUsage, "", "--format writes sheets"},
    {"DiffMissingOld", {"--diff", "/nonexistent/old.br1", "/"}, kPrintTrouble, "",
        "sheetlark-print: cannot open '/nonexistent/old.br1': No such file or directory\n"
        "sheetlark-print: cannot open '/': Is a directory\n"},
    {"FindMissingFile", {"--find", "x", "/nonexistent/Effects3.br1"}, kPrintTrouble, "",
        "cannot open '/nonexistent/Effects3.br1': No such file or directory"},
};

// Names each instance after its case, as the history tests do.
INSTANTIATE_TEST_SUITE_P(Cases, PrintUsageTest, ::testing::ValuesIn(kUsageCases),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(PrintCommandTest, BankMtIsTheMtkBank)
{
    // The two runs must print the same bytes, not just the same patch.
    const PrintOutcome outcome = Print({"--bank", "mt", "--patch", "3", CardFile()});
    ASSERT_EQ(outcome.status, kPrintOk) << outcome.err;
    EXPECT_EQ(outcome.out, Print({"--bank", "MTK", "--patch", "3", CardFile()}).out);
}

// A file kept in the snapshot store names the card folder it was taken from, and when, as the window
// names it; the same folders anywhere else are only folders.
TEST_F(PrintCommandTest, ASnapshotsFolderLineNamesItsCardFolderAndTime)
{
    // The store root comes from the process environment, so this test writes into the real store
    // and removes its MYCARD folder at the end.
    const fs::path store = SnapshotRoot(std::nullopt, ProcessEnvironment()).root;
    ASSERT_FALSE(store.empty());
    // Copies the card's effects file into folder with a snapshot.info stamped now and naming BR0,
    // and returns the copy's path. The time in the expected line comes from the folder name, not
    // from the info.
    const auto keep = [this](const fs::path& folder) {
        fs::create_directories(folder);
        fs::copy_file(CardFile(), folder / "Effects3.br1");
        std::ofstream(folder / "snapshot.info") << SnapshotInfoText({std::chrono::system_clock::now(), "BR0"});
        return (folder / "Effects3.br1").string();
    };
    // The same folder names twice: only the one under the store root is read as a snapshot.
    const struct {
        std::string file;
        std::string folderLine;
    } cases[] = {
        {keep(store / "MYCARD" / "2026-12-17_08-49-05"), "BR0 (snapshot 2026-12-17 08:49)"},
        {keep(dir.Path() / "elsewhere" / "MYCARD" / "2026-12-17_08-49-05"), "2026-12-17_08-49-05"},
    };
    for (const auto& c : cases) {
        const PrintOutcome text = Print({"--bank", "GT", "--patch", "1", c.file});
        ASSERT_EQ(text.status, kPrintOk) << text.err;
        EXPECT_NE(text.out.find("\nFolder: " + c.folderLine + "\n"), std::string::npos) << text.out;
        const PrintOutcome json = Print({"--format", "json", "--bank", "GT", "--patch", "1", c.file});
        // The JSON folder field holds the same text as the Folder line.
        EXPECT_NE(json.out.find("\"folder\": \"" + c.folderLine + "\""), std::string::npos) << json.out;
    }
    fs::remove_all(store / "MYCARD");
}

// --format writes the selected sheets in the format asked for: two patches of an algorithm without a
// sheet keep the goldens small (what each format holds for every algorithm is check-sheets-data's).
TEST_F(PrintCommandTest, FormatWritesTheSelectedSheetsAsTextJsonOrCsv)
{
    // Only MTK 001 and 002 hold records, bank index 4, with algorithm words 3 and 7; neither has a
    // sheet.
    PatchBanks banks = testing::EmptyBanks();
    banks[4][0] = testing::MakeRecord("ONE", {{effects_layout::kAlgorithmWord, 3}});
    banks[4][1] = testing::MakeRecord("TWO", {{effects_layout::kAlgorithmWord, 7}});
    // The folder is named BR0, so the Folder line reads BR0 although it sits in no ROLAND folder.
    const fs::path folder = dir.Path() / "odd" / "BR0";
    fs::create_directories(folder);
    testing::WriteFile(folder / "Effects3.br1", testing::EffectsFileBytes(banks));
    testing::WriteFile(folder / "SONGINF2.BR0", testing::SongFileBytes("SONG"));
    const std::string file = (folder / "Effects3.br1").string();
    const struct {
        std::vector<std::string_view> args;
        std::string expected;
    } cases[] = {
        {{"--format", "text", "--bank", "MTK", "--patch", "2"},
            "Patch: MT02:TWO\n\nSong: SONG\nFolder: BR0\nAlgorithm: [7]?\n\n  ERROR: Unknown algorith [7].\n"},
        {{"--format=csv", "--bank", "mtk", "--patch", "1"},
            "bank,patch,name,algorithm,block,state,parameter,value\r\nMTK,1,ONE,,ERROR,,,\r\n"},
        {{"--bank", "MTK", "--patch", "2", "--format", "json"},
            "{\n"
            "  \"format\": \"sheetlark-sheets\",\n"
            "  \"version\": 1,\n"
            "  \"file\": \"Effects3.br1\",\n"
            "  \"folder\": \"BR0\",\n"
            "  \"song\": \"SONG\",\n"
            "  \"bytes\": 33418,\n"
            "  \"patches\": [\n"
            "    {\n"
            "      \"bank\": \"MTK\",\n"
            "      \"number\": 2,\n"
            "      \"name\": \"TWO\",\n"
            "      \"algorithm\": null,\n"
            "      \"algorithmCode\": 7,\n"
            "      \"blocks\": []\n"
            "    }\n"
            "  ]\n"
            "}\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string_view> args = c.args;
        args.push_back(file);
        const PrintOutcome outcome = RunPrintCommand(args);
        EXPECT_EQ(outcome.status, kPrintOk) << outcome.err;
        EXPECT_EQ(outcome.err, "");
        // c.args[0] tells which case failed.
        EXPECT_EQ(outcome.out, c.expected) << c.args[0];
    }

    // A short file still prints, with the warning, and the JSON gives its true size.
    testing::Bytes bytes = testing::EffectsFileBytes(banks);
    // Cut to 1000 bytes: the status stays OK, err warns, and the JSON bytes field holds 1000, not
    // 33418.
    bytes.resize(1000);
    testing::WriteFile(file, bytes);
    const PrintOutcome shortFile = Print({"--format", "json", file});
    EXPECT_EQ(shortFile.status, kPrintOk);
    EXPECT_NE(shortFile.err.find("holds 1000 bytes"), std::string::npos);
    EXPECT_NE(shortFile.out.find("\n  \"bytes\": 1000,\n"), std::string::npos);
}

// Two copies of the sample card in different folders beside different song files.
class PrintDiffTest : public ::testing::Test {
protected:
    // Writes banks as folder/Effects3.br1 under dir with a song file beside it, and returns the
    // effects file's path.
    std::string Write(const std::string& folder, const PatchBanks& banks, std::string_view song)
    {
        const fs::path path = dir.Path() / folder / "Effects3.br1";
        fs::create_directories(path.parent_path());
        testing::WriteFile(path, testing::EffectsFileBytes(banks));
        testing::WriteFile(path.parent_path() / "SONGINF2.BR0", testing::SongFileBytes(song));
        return path.string();
    }

    TempDir dir;
    // Members are initialised in declaration order: dir comes first so it exists when the Write
    // calls below run, and changed is built before newFile uses it.
    PatchBanks changed = [] {
        PatchBanks banks = testing::SampleCardBanks();
        testing::SetWord(banks[0][2], 20, 5); // GT 3's preamp middle, 50 on the card
        // EX 001, bank index 3, renamed from MATCHBOX.
        testing::SetName(banks[3][0], "MATCHBX2");
        return banks;
    }();
    const std::string oldFile = Write("card/ROLAND/BR0", testing::SampleCardBanks(), "LARKSONG");
    // The same banks as oldFile in another folder with another song; the diff treats it as equal.
    const std::string sameFile = Write("backup/2026-11", testing::SampleCardBanks(), "OLDSONG");
    const std::string newFile = Write("backup/2026-12", changed, "NEWSONG");
};

// The status says the files differ. Each differing patch is headed by the new file's list row; a
// hunk names its block after @@, keeps the unchanged lines around, and marks old lines with - and
// new ones with +.
TEST_F(PrintDiffTest, EachDifferingPatchUnderTheNewListRow)
{
    const PrintOutcome outcome = Print({"--diff", oldFile, newFile});
    EXPECT_EQ(outcome.status, kPrintDifferent);
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.out,
        "GT 003  BLUESY\n"
        "@@ Preamp\n"
        "    Volume: 70\n"
        "    Bass: 55\n"
        "-   Middle: 50\n"
        "+   Middle: 5\n"
        "    Treble: 62\n"
        "    Presence: 35\n"
        "\n"
        "EX 001  MATCHBX2\n"
        "@@ Patch\n"
        "- Patch: EX01:MATCHBOX\n"
        "+ Patch: EX01:MATCHBX2\n"
        "  \n"
        "  Algorithm: COSM GTR AMP\n");
}

// Bank and patch options limit which patches are compared; an equal comparison gives OK and no
// output.
TEST_F(PrintDiffTest, SelectionNarrowsTheComparison)
{
    const struct {
        const char* what;
        std::vector<std::string_view> options;
        bool sameFiles;
        int status;
        const char* outStart;
    } cases[] = {
        {"copies in other folders with other songs", {}, true, kPrintOk, ""},
        {"a bank with a difference", {"--bank", "ex"}, false, kPrintDifferent, "EX 001  MATCHBX2\n@@ Patch\n- Patch"},
        {"a patch with a difference", {"--bank", "GT", "--patch", "3"}, false, kPrintDifferent, "GT 003  BLUESY\n"},
        {"a patch without one", {"--bank", "GT", "--patch", "4"}, false, kPrintOk, ""},
        {"a bank without one", {"--bank", "MT"}, false, kPrintOk, ""},
    };
    for (const auto& c : cases) {
        // sameFile differs from oldFile only in folder and song, which the comparison leaves out.
        std::vector<std::string_view> args = {"--diff", oldFile, c.sameFiles ? sameFile : newFile};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const PrintOutcome outcome = RunPrintCommand(args);
        EXPECT_EQ(outcome.status, c.status) << c.what;
        EXPECT_EQ(outcome.out.rfind(c.outStart, 0), 0u) << c.what << ": " << outcome.out;
        if (c.status == kPrintOk) {
            EXPECT_EQ(outcome.out, "") << c.what;
        }
    }
}

TEST_F(PrintDiffTest, WarnsForEitherFileOfTheWrongSize)
{
    const fs::path shortFile = dir.Path() / "short" / "Effects3.br1";
    fs::create_directories(shortFile.parent_path());
    // 100 zero bytes: the short file warns on err and reads as patches with empty names, so GT 001
    // appears as GT01: against CLEAN.
    testing::WriteFile(shortFile, testing::Bytes(100, 0));
    const PrintOutcome outcome = Print({"--diff", shortFile.string(), oldFile});
    EXPECT_EQ(outcome.status, kPrintDifferent);
    EXPECT_EQ(outcome.err,
        "sheetlark-print: warning: '" + shortFile.string() + "' holds 100 bytes; an effects file holds 33418\n");
    EXPECT_EQ(outcome.out.rfind("GT 001  CLEAN\n@@ Patch\n- Patch: GT01:\n+ Patch: GT01:CLEAN\n", 0), 0u)
        << outcome.out;
}

// Each matching patch prints its list row, then only its matching lines, indented two more spaces
// than on the sheet; song and folder lines are never searched, so text found only there is no
// match.
TEST_F(PrintCommandTest, FindPrintsEachMatchingPatchWithItsLines)
{
    const struct {
        const char* what;
        std::vector<std::string_view> args;
        int status;
        const char* out;
    } cases[] = {
        {"any letter case, one bank", {"--find", "tAp eChO", "--bank", "EX"}, kPrintOk,
            "EX 009  TAP ECHO\n  Patch: EX09:TAP ECHO\n"},
        {"several lines of a patch", {"--find=: 480 ms", "--bank", "EX", "--patch", "1"}, kPrintOk,
            "EX 001  MATCHBOX\n    Delay Time: 480 ms\n"},
        {"nothing matches", {"--find", "flanger x"}, kPrintNoMatch, ""},
        {"only the song line holds it", {"--find", "larksong"}, kPrintNoMatch, ""},
        {"only the folder line holds it", {"--find", "Folder: BR0"}, kPrintNoMatch, ""},
    };
    for (const auto& c : cases) {
        std::vector<std::string_view> args = c.args;
        const std::string file = CardFile();
        args.push_back(file);
        const PrintOutcome outcome = RunPrintCommand(args);
        EXPECT_EQ(outcome.status, c.status) << c.what;
        EXPECT_EQ(outcome.out, c.out) << c.what;
        EXPECT_EQ(outcome.err, "") << c.what;
    }
    const PrintOutcome all = Print({"--find", "tap echo", CardFile()});
    // Across all banks six patches hold "tap echo", GT 014 and GT 030 first.
    EXPECT_EQ(Count(all.out, "  Patch: "), 6u);
    EXPECT_EQ(all.out.rfind("GT 014  TAP ECHO\n  Patch: GT14:TAP ECHO\nGT 030  TAP ECHO\n", 0), 0u) << all.out;
}

// diff's and grep's exit statuses, as a shell script sees them.
TEST(PrintProgramTest, DiffAndFindStatuses)
{
    TempDir dir;
    testing::WriteSampleCard(dir.Path());
    const std::string card = (dir.Path() / "ROLAND" / "BR0" / "Effects3.br1").string();
    PatchBanks banks = testing::SampleCardBanks();
    testing::SetName(banks[2][4], "NEWNAME");
    const std::string other = (dir.Path() / "Effects3.br1").string();
    testing::WriteFile(other, testing::EffectsFileBytes(banks));
    const std::string missing = (dir.Path() / "missing.br1").string();

    // Runs the built program, so the status is what a shell sees: 0 for same or found, 1 for
    // different or not found, 2 for trouble, with text on err only at 2.
    const struct {
        std::vector<std::string> args;
        int status;
        bool output;
    } cases[] = {
        {{"--diff", card, card}, 0, false},
        {{"--diff", card, other}, 1, true},
        {{"--diff", card, missing}, 2, false},
        {{"--diff", card}, 2, false},
        {{"--find", "newname", other}, 0, true},
        {{"--find", "newname", card}, 1, false},
        {{"--find", "newname", missing}, 2, false},
    };
    for (const auto& c : cases) {
        const testing::ProgramRun run = testing::RunProgram(SHEETLARK_PRINT_PROGRAM, c.args);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.status, c.status) << c.args[0] << " " << c.args.back();
        EXPECT_EQ(run.out.empty(), !c.output) << c.args[0] << " " << c.args.back();
        EXPECT_EQ(run.err.empty(), c.status < 2) << run.err;
    }
}

} // namespace
} // namespace sheetlark
