// SPDX-License-Identifier: GPL-3.0-or-later
// sheetlark-print given what a crashed recorder, a cut copy or an odd backup folder leaves behind:
// it shows what it can or says why it cannot open the file, never blocks, and writes only clean lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <sys/stat.h>

#include "cli/PrintCommand.h"
#include "device/EffectsFile.h"
#include "device/EscapedName.h"
#include "fuzz/InputChecks.h"
#include "tests/support/Fixtures.h"
#include "tests/support/ProgramRun.h"

namespace sheetlark {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;
using testing::TempDir;

// Expected outputs hold this text wherever the printer will not write a character of a name, as
// the rows below show for control characters, a line separator and bytes that are not UTF-8.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

Bytes SampleEffects()
{
    return testing::EffectsFileBytes(testing::SampleCardBanks());
}

// Cuts the sample file to size bytes or, when size is larger, pads it with 0xFF, so files longer
// than the sample end in bytes that are not zero.
Bytes SampleEffectsCutTo(std::size_t size)
{
    Bytes bytes = SampleEffects();
    bytes.resize(size, 0xFF);
    return bytes;
}

// The sample card's file with only the first guitar patch renamed; its name shows on the GT01
// sheet.
Bytes SampleEffectsNamingGt01(std::string_view name)
{
    PatchBanks banks = testing::SampleCardBanks();
    testing::SetName(banks[0][0], name);
    return testing::EffectsFileBytes(banks);
}

// A card folder holding an effects file of these bytes and the sample song file; the effects file's path.
fs::path WriteCard(const fs::path& folder, const Bytes& effects, bool withSong = true)
{
    fs::create_directories(folder);
    testing::WriteFile(folder / "Effects3.br1", effects);
    // With withSong false the song path stays free, so CardWithSongFile can put something other
    // than a song file there.
    if (withSong)
        testing::WriteFile(folder / "SONGINF2.BR0", testing::SongFileBytes(testing::kSampleSongName));
    return folder / "Effects3.br1";
}

struct Prepared {
    std::string file; // the effects file argument
    std::string sameAs; // a file whose output this one's must equal, in a folder of the same name
};

// One row of the table: make builds the input in a fresh folder and returns what to print, status
// is the expected exit status, and options go before the file on the command line.
struct BadInput {
    const char* name;
    std::function<Prepared(const fs::path& dir)> make;
    int status;
    std::string shows; // status 0: a text the output holds
    std::string reason = {}; // status 1: why the file cannot be opened
    std::vector<std::string> options = {};
};

// Googletest prints a parameter with this function, so a failing row is shown by its name and not
// as the struct's raw bytes.
void PrintTo(const BadInput& row, std::ostream* out)
{
    *out << row.name;
}

Prepared File(const fs::path& file)
{
    return {file.string(), {}};
}

Prepared Card(const fs::path& folder, const Bytes& effects)
{
    return File(WriteCard(folder, effects));
}

// A file that must print exactly what the sample card's file of 33418 bytes, changed by alter, prints.
Prepared CardLike(const fs::path& dir, const Bytes& effects, const std::function<void(Bytes&)>& alter = {})
{
    // The reference is the unchanged sample, or the sample as alter changes it, written under
    // reference/BR0 so that its Folder line matches the tested file's.
    Bytes reference = SampleEffects();
    if (alter)
        alter(reference);
    return {WriteCard(dir / "BR0", effects).string(), WriteCard(dir / "reference" / "BR0", reference).string()};
}

// The song path is left to makeSong, which may make a fifo, a folder or nothing there.
Prepared CardWithSongFile(const fs::path& dir, const std::function<void(const fs::path& song)>& makeSong)
{
    const fs::path file = WriteCard(dir / "BR0", SampleEffects(), false);
    makeSong(dir / "BR0" / "SONGINF2.BR0");
    return File(file);
}

// The fifo has no writer, so a printer that opened it for reading would wait forever; the row
// expects a prompt refusal instead.
Prepared Fifo(const fs::path& dir)
{
    fs::create_directories(dir / "BR0");
    ::mkfifo((dir / "BR0" / "Effects3.br1").c_str(), 0600);
    return File(dir / "BR0" / "Effects3.br1");
}

// Two links point at each other, so resolving the effects file path never reaches a file and fails
// with too many levels of symbolic links.
Prepared LinkLoop(const fs::path& dir)
{
    fs::create_directories(dir / "BR0");
    fs::create_symlink("loop", dir / "BR0" / "Effects3.br1");
    fs::create_symlink("Effects3.br1", dir / "BR0" / "loop");
    return File(dir / "BR0" / "Effects3.br1");
}

// The heading of the first sheet for the sample card.
const std::string kGt01Sheet = "Patch: GT01:CLEAN\n";
// The song line a sheet shows when no song name could be read.
const std::string kBlankSong = "\nSong:         \n";
// Spliced into expected texts once for each character that must not be written.
const std::string r(kReplacement);

// clang-format off
const BadInput kBadInputs[] = {
    {"EmptyFileGivesBlankPatches", [](const fs::path& d) { return Card(d / "BR0", {}); },
     kPrintOk, "Patch: GT01:\n\nSong: LARKSONG\nFolder: BR0\nAlgorithm: COSM GTR AMP\n"},
    {"OneByteFileGivesBlankPatches", [](const fs::path& d) { return Card(d / "BR0", {0x41}); },
     kPrintOk, "Patch: MT10:\n"},
    {"FileOneByteShortReadsTheMissingByteAsZero",
     [](const fs::path& d) { return CardLike(d, SampleEffectsCutTo(33417), [](Bytes& b) { b.back() = 0; }); },
     kPrintOk, kGt01Sheet},
    {"FileOfExactlyAllRecords", [](const fs::path& d) { return Card(d / "BR0", SampleEffects()); },
     kPrintOk, kGt01Sheet},
    {"FileOneByteLongIgnoresTheExtraByte", [](const fs::path& d) { return CardLike(d, SampleEffectsCutTo(33419)); },
     kPrintOk, kGt01Sheet},
    {"TenMegabyteFileReadsOnlyItsRecords",
     [](const fs::path& d) { return CardLike(d, SampleEffectsCutTo(10 * 1024 * 1024)); },
     kPrintOk, kGt01Sheet},
    {"DeviceThatNeverEndsIsRefusedAtOnce", [](const fs::path&) { return File("/dev/zero"); },
     kPrintCannotOpen, "", "not a regular file"},
    {"FifoIsRefusedAtOnce", Fifo,
     kPrintCannotOpen, "", "not a regular file"},
    // /proc/self/mem is a regular file whose read at offset 0 fails, as a card's bad sector does
    {"ReadErrorIsNotTakenForAShortFile", [](const fs::path&) { return File("/proc/self/mem"); },
     kPrintCannotOpen, "", "Input/output error"},
    {"FolderNamedLikeTheEffectsFile",
     [](const fs::path& d) { fs::create_directories(d / "Effects3.br1"); return File(d / "Effects3.br1"); },
     kPrintCannotOpen, "", "Is a directory"},
    {"PathThroughARegularFile", [](const fs::path& d) { return File(WriteCard(d / "BR0", {}) / "Effects3.br1"); },
     kPrintCannotOpen, "", "Not a directory"},
    {"SymbolicLinkLoop", LinkLoop,
     kPrintCannotOpen, "", "Too many levels of symbolic links"},
    {"SongFileThatIsAFifoGivesABlankSong",
     [](const fs::path& d) { return CardWithSongFile(d, [](const fs::path& s) { ::mkfifo(s.c_str(), 0600); }); },
     kPrintOk, kBlankSong},
    {"SongFileThatIsAFolderGivesABlankSong",
     [](const fs::path& d) { return CardWithSongFile(d, [](const fs::path& s) { fs::create_directory(s); }); },
     kPrintOk, kBlankSong},
    {"FolderNameNotUtf8", [](const fs::path& d) { return Card(d / "BR0\xFF", SampleEffects()); },
     kPrintOk, "\nFolder: BR0" + r + "\n"},
    {"FileNameNotUtf8",
     [](const fs::path& d) {
         // The file keeps its contents but its name holds a byte that is not UTF-8; the song file
         // beside it is still found, as the expected Song and Folder lines show.
         const fs::path file = d / "BR0" / "Effects3\xE9.br1";
         fs::rename(WriteCard(d / "BR0", SampleEffects()), file);
         return File(file);
     },
     kPrintOk, "\nSong: LARKSONG\nFolder: BR0\n"},
    {"MissingFileInFolderNotUtf8", [](const fs::path& d) { return File(d / "BR0\xFF" / "Effects3.br1"); },
     kPrintCannotOpen, "", "No such file or directory"},
    {"FolderNameWithControlCharacters", [](const fs::path& d) { return Card(d / "BR\n0\x1b[2J", SampleEffects()); },
     kPrintOk, "\nFolder: BR" + r + "0" + r + "[2J\n"},
    {"FolderNameWithLineSeparator", [](const fs::path& d) { return Card(d / "BR\u2028Song: X", SampleEffects()); },
     kPrintOk, "\nFolder: BR" + r + "Song: X\n"},
    {"PatchNameWithControlCharacters",
     [](const fs::path& d) { return Card(d / "BR0", SampleEffectsNamingGt01("A\nB\fC\x1b\x7f")); },
     kPrintOk, "Patch: GT01:A" + r + "B" + r + "C" + r + r + "\n"},
    {"PatchNameWithControlCharactersInTheList",
     [](const fs::path& d) { return Card(d / "BR0", SampleEffectsNamingGt01("A\rB\x01")); },
     kPrintOk, "GT 001  A" + r + "B" + r + "\n", "", {"--list"}},
    {"PatchNameWithZeroCharacterEndsTheRow",
     [](const fs::path& d) {
         // The list row must end at the zero byte: the first row shows the name cut to CL, and the
         // next row starts on the following line.
         PatchBanks banks = testing::SampleCardBanks();
         testing::SetWord(banks[0][0], 2, 0x4100); // low byte zero, high byte not: no end of the name
         return Card(d / "BR0", testing::EffectsFileBytes(banks));
     },
     kPrintOk, "GT 001  CL\nGT 002", "", {"--list"}},
    {"SongNameWithControlCharacters",
     [](const fs::path& d) {
         // An empty makeSong leaves the song path free; the song file written next has a name full
         // of control characters.
         const Prepared card = CardWithSongFile(d, [](const fs::path&) {});
         testing::WriteFile(d / "BR0" / "SONGINF2.BR0", testing::SongFileBytes("S\fO\rNG\x7f"));
         return card;
     },
     kPrintOk, "\nSong: S" + r + "O" + r + "NG" + r + "\n"},
};
// clang-format on

testing::ProgramRun Print(const std::vector<std::string>& options, const std::string& file)
{
    // Options come before the file, as the --list rows need.
    std::vector<std::string> args = options;
    args.push_back(file);
    return testing::RunProgram(SHEETLARK_PRINT_PROGRAM, args);
}

// Splits on newlines, keeping empty lines inside the text but not an empty piece after a final
// newline: "a\n\nb" gives a, an empty line and b, and "a\n" gives only a.
std::vector<std::string> LinesOf(const std::string& text)
{
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        // On the last line find returns npos, and min turns that into the end of the text.
        const std::size_t end = std::min(text.find('\n', at), text.size());
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

// Runs the test below once for each row of kBadInputs.
class PrinterBadInput : public ::testing::TestWithParam<BadInput> { };

TEST_P(PrinterBadInput, StatusOutputAndNoBlocking)
{
    const BadInput& row = GetParam();
    TempDir dir;
    // Each row builds its input in its own fresh temporary folder.
    const Prepared setup = row.make(dir.Path());
    const testing::ProgramRun run = Print(row.options, setup.file);
    // A run that blocked has no status worth checking, so this must hold before anything else.
    ASSERT_TRUE(run.finished) << "sheetlark-print blocked";
    ASSERT_EQ(run.status, row.status) << run.err;

    // A refused file prints nothing to standard output and one error line that names the file,
    // escaped as the program escapes it, followed by the reason.
    if (row.status == kPrintCannotOpen) {
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "sheetlark-print: cannot open '" + EscapedName(setup.file) + "': " + row.reason + "\n");
        return;
    }
    // a file of the wrong size prints all the same, with a warning
    const auto size = fs::file_size(setup.file);
    // The warning is expected exactly when the size differs from kFileSize; a file of the right
    // size must leave standard error empty.
    EXPECT_EQ(run.err,
        size == effects_layout::kFileSize ? std::string()
                                          : "sheetlark-print: warning: '" + EscapedName(setup.file) + "' holds "
                + std::to_string(size) + " bytes; an effects file holds 33418\n");
    // Only the first 2000 characters are shown on failure, since a full run prints 130 patches.
    EXPECT_NE(run.out.find(row.shows), std::string::npos) << run.out.substr(0, 2000);
    const std::vector<std::string> lines = LinesOf(run.out);
    // Only the --list rows pass options, so any option means list output.
    const bool list = !row.options.empty();
    const auto sheets
        = std::count_if(lines.begin(), lines.end(), [](const auto& l) { return l.starts_with("Patch: "); });
    const auto pageBreaks = std::count(lines.begin(), lines.end(), "\f");
    // A sheet run prints one Patch line for each of 130 patches with a page-break line between
    // each pair, 129 in all; a list run prints one line per patch and no page breaks.
    EXPECT_EQ(list ? lines.size() : static_cast<std::size_t>(sheets), 130u);
    EXPECT_EQ(pageBreaks, list ? 0 : 129);
    // Page-break lines are skipped; every other line must give no problem from LineProblem.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] != "\f") {
            EXPECT_EQ(fuzzing::LineProblem(lines[i]), std::nullopt) << "line " << i + 1 << ": " << lines[i];
        }
    }
    // Rows made with CardLike also name a reference file, which is printed with the same options;
    // the two outputs must match as a whole.
    if (!setup.sameAs.empty()) {
        const testing::ProgramRun reference = Print(row.options, setup.sameAs);
        ASSERT_EQ(reference.status, kPrintOk);
        // On a mismatch EXPECT_TRUE prints only the message below, not both complete outputs.
        EXPECT_TRUE(run.out == reference.out) << "the output differs from the reference file's";
    }
}

// Each test is named after its row, and googletest accepts only letters, digits and underscores in
// such names.
INSTANTIATE_TEST_SUITE_P(Rows, PrinterBadInput, ::testing::ValuesIn(kBadInputs),
    [](const auto& rowInfo) { return std::string(rowInfo.param.name); });

} // namespace
} // namespace sheetlark
