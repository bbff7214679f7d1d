// SPDX-License-Identifier: GPL-3.0-or-later
// Strange cards and files: the window shows what it can, keeps what it had when a file cannot be
// read, and never blocks, whatever the dialog hands it.
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <sys/stat.h>

#include "app/window/PatchListBox.h"
#include "device/CardFiles.h"
#include "tests/app/WindowFixture.h"

namespace sheetlark::testing {
namespace {

namespace fs = std::filesystem;
using effects_layout::kFileSize;

// Loads: the bad file's contents replace what the window showed. KeepsTheOldBanks: the lists and
// the pane stay as the earlier good file left them.
enum class Outcome { Loads, KeepsTheOldBanks };

// One row of kBadInputs. Its name also becomes the name of the test case, through the generator
// passed to INSTANTIATE_TEST_SUITE_P.
struct BadInput {
    const char* name;
    // Makes the bad input in folder and returns the path the dialog accepts.
    std::function<fs::path(const fs::path& folder)> make;
    Outcome outcome;
    // What a file that loads shows: the GT list's whole first row and one whole line of the sheet.
    const char* firstRow = "";
    const char* sheetLine = "";
    // The size the message bar warns of, for a file of the wrong size.
    std::optional<std::size_t> warnedSize = {};
};

// gtest prints a failing parameter by its name instead of dumping the struct's bytes.
void PrintTo(const BadInput& input, std::ostream* out)
{
    *out << input.name;
}

// Cuts the sample file's bytes to size, or pads them with 0x7E up to it. For example, kFileSize +
// 1 adds one 0x7E byte, and 0 leaves no bytes at all.
Bytes SampleBytes(std::size_t size)
{
    Bytes bytes = EffectsFileBytes(SampleCardBanks());
    bytes.resize(size, 0x7E);
    return bytes;
}

fs::path EffectsOfSize(const fs::path& folder, std::size_t size)
{
    WriteFile(folder / "Effects3.br1", SampleBytes(size));
    return folder / "Effects3.br1";
}

// Writes a full-size effects file, then lets songMaker put something odd where the song info file
// goes beside it.
fs::path SampleBeside(const fs::path& folder, const std::function<void(const fs::path&)>& songMaker)
{
    WriteFile(folder / "Effects3.br1", SampleBytes(kFileSize));
    songMaker(folder / kSongInfoFileName);
    return folder / "Effects3.br1";
}

PatchBanks BanksWithNameByte(char byte)
{
    PatchBanks banks = SampleCardBanks();
    SetName(banks[0][0], std::string("AB") + byte + "CD");
    return banks;
}

// Files of the wrong size still load and are warned of with their size. ExactSize has no
// warnedSize, so the message bar must stay empty for it. Odd song files load the patches with a
// blank song name. Paths that name no readable regular file keep the old banks.
const BadInput kBadInputs[] = {
    {"EmptyFile", [](const fs::path& f) { return EffectsOfSize(f, 0); }, Outcome::Loads, "001  ", "Patch: GT01:", 0},
    {"OneByte", [](const fs::path& f) { return EffectsOfSize(f, 1); }, Outcome::Loads, "001  ", "Patch: GT01:", 1},
    {"OneByteShort", [](const fs::path& f) { return EffectsOfSize(f, kFileSize - 1); }, Outcome::Loads, "001  CLEAN",
        "Patch: GT01:CLEAN", kFileSize - 1},
    {"ExactSize", [](const fs::path& f) { return EffectsOfSize(f, kFileSize); }, Outcome::Loads, "001  CLEAN",
        "Patch: GT01:CLEAN"},
    {"OneByteLong", [](const fs::path& f) { return EffectsOfSize(f, kFileSize + 1); }, Outcome::Loads, "001  CLEAN",
        "Patch: GT01:CLEAN", kFileSize + 1},
    {"TenMegabytes", [](const fs::path& f) { return EffectsOfSize(f, 10u << 20); }, Outcome::Loads, "001  CLEAN",
        "Patch: GT01:CLEAN", 10u << 20},
    {"SongFileIsAFifo",
        [](const fs::path& f) { return SampleBeside(f, [](const fs::path& s) { ::mkfifo(s.c_str(), 0600); }); },
        Outcome::Loads, "001  CLEAN", "Song:         "},
    {"SongFileIsAFolder",
        [](const fs::path& f) { return SampleBeside(f, [](const fs::path& s) { fs::create_directory(s); }); },
        Outcome::Loads, "001  CLEAN", "Song:         "},
    {"SongNameWithControlByte",
        [](const fs::path& f) {
            // The line break in the song name is expected to show as U+FFFD, so the song line
            // stays one line.
            return SampleBeside(f, [](const fs::path& s) { WriteFile(s, SongFileBytes("AB\nCD")); });
        },
        Outcome::Loads, "001  CLEAN", "Song: AB\uFFFDCD"},
    {"PatchNameWithLineBreak", [](const fs::path& f) { return WriteEffectsFolder(f, BanksWithNameByte('\n'), "SONG"); },
        Outcome::Loads, "001  AB\uFFFDCD", "Patch: GT01:AB\uFFFDCD"},
    // Qt keeps file names as Unicode, so a name that is not UTF-8 reaches the window already changed
    // and names no file; the printer, which takes the bytes, shows such a folder.
    {"FolderNameNotUtf8", [](const fs::path& f) { return WriteEffectsFolder(f / "BR\xff", SampleCardBanks(), "SONG"); },
        Outcome::KeepsTheOldBanks},
    {"DevZero", [](const fs::path&) { return fs::path("/dev/zero"); }, Outcome::KeepsTheOldBanks},
    {"Fifo",
        [](const fs::path& f) {
            ::mkfifo((f / "Effects3.br1").c_str(), 0600);
            // The FIFO has no writer. The window must neither wait on it nor load it, and the old
            // banks stay.
            return f / "Effects3.br1";
        },
        Outcome::KeepsTheOldBanks},
    {"FolderNamedLikeTheFile",
        [](const fs::path& f) {
            // A directory stands where the file should be.
            fs::create_directory(f / "Effects3.br1");
            return f / "Effects3.br1";
        },
        Outcome::KeepsTheOldBanks},
    {"PathThroughARegularFile",
        [](const fs::path& f) {
            WriteFile(f / "plain", {});
            // Because plain is a regular file, nothing can lie below it, and the open fails.
            return f / "plain" / "Effects3.br1";
        },
        Outcome::KeepsTheOldBanks},
    {"SymbolicLinkLoop",
        [](const fs::path& f) {
            // The link points at itself, so resolving the path never reaches a file.
            fs::create_symlink(f / "Effects3.br1", f / "Effects3.br1");
            return f / "Effects3.br1";
        },
        Outcome::KeepsTheOldBanks},
    // /proc/self/mem is a regular file whose read at offset 0 fails, as a card's bad sector does
    {"ReadErrorIsNotTakenForAShortFile",
        [](const fs::path& f) {
            // The read fails instead of returning no bytes, so the window must not load it the way
            // EmptyFile loads an empty file.
            fs::create_symlink("/proc/self/mem", f / "Effects3.br1");
            return f / "Effects3.br1";
        },
        Outcome::KeepsTheOldBanks},
};

// Each case starts with a good file already open whose first GT patch is named OLD. A kept state
// is therefore told apart from the sample's CLEAN.
class BadInputWindowTest : public WindowTest, public ::testing::WithParamInterface<BadInput> {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        OpenAccepting(WriteEffectsFolder(temp.Path() / "good", SecondBanks(), "GOOD"));
        ASSERT_EQ(List(0).item(0)->text(), "001  OLD");
        // The whole pane is kept, so a failed open can be checked to leave it unchanged character
        // for character.
        oldPane = Pane();
        ASSERT_TRUE(oldPane.startsWith("Patch: GT01:OLD\n"));
    }

    static PatchBanks SecondBanks()
    {
        PatchBanks banks = EmptyBanks();
        SetName(banks[0][0], "OLD");
        return banks;
    }

    QString oldPane;
};

TEST_P(BadInputWindowTest, ShowsWhatItCanOrKeepsWhatItHad)
{
    const BadInput& input = GetParam();
    const fs::path folder = temp.Path() / "bad";
    // The make functions write into folder without creating it.
    fs::create_directories(folder);
    const fs::path path = input.make(folder);

    OpenAccepting(path);

    // Copy stays enabled either way, because the good file or the new one is always shown.
    EXPECT_TRUE(Button("SpeedButtonCopy").isEnabled());
    if (input.outcome == Outcome::KeepsTheOldBanks) {
        EXPECT_EQ(List(0).item(0)->text(), "001  OLD");
        EXPECT_EQ(Pane(), oldPane);
        // The loaded-file checks below do not apply when the old banks are kept.
        return;
    }
    EXPECT_EQ(List(0).item(0)->text(), QString::fromUtf8(input.firstRow));
    // The pane is split into lines so that sheetLine must match a whole line, not only part of
    // one.
    EXPECT_TRUE(Pane().split(QLatin1Char('\n')).contains(QString::fromUtf8(input.sheetLine)))
        << input.sheetLine << " is not a line of the sheet:\n"
        << Pane().toStdString();
    const QString message = MessageBarText(*window);
    // The prefix ends at "byte", so it matches both "holds 1 byte" and "holds 1221 bytes".
    if (input.warnedSize) {
        // "holds 1 byte", "holds 1221 bytes"
        EXPECT_TRUE(message.startsWith(
            QStringLiteral("This is not a Micro BR effects file: it holds %1 byte").arg(*input.warnedSize)))
            << message.toStdString();
    } else {
        EXPECT_EQ(message, QString());
    }
    // Even an empty file fills all 80 rows of the GT list.
    EXPECT_EQ(List(0).count(), 80);
    // Whatever bytes the file holds, no NUL character reaches the pane.
    EXPECT_FALSE(Pane().contains(QChar(0)));
}

TEST_F(WindowTest, FileDeletedBetweenTheDialogAndTheReadKeepsTheOldBanks)
{
    OpenAccepting(WriteEffectsFolder(temp.Path() / "good", SampleCardBanks(), "GOOD"));
    const QString pane = Pane();
    const fs::path doomed = WriteEffectsFolder(temp.Path() / "doomed", SampleCardBanks(), "DOOMED");
    // The dialog deletes the file it is about to hand back, so the file is gone by the time the
    // window reads that path.
    dialog.respond = [doomed] {
        fs::remove(doomed);
        return std::optional<QString>(QString::fromStdString(doomed.string()));
    };
    QTest::mouseClick(&Button("ButtonOpen"), Qt::LeftButton);

    EXPECT_EQ(Pane(), pane);
    // CLEAN is from the first, good file, which stays shown.
    EXPECT_EQ(List(0).item(0)->text(), "001  CLEAN");
}

// The names read, for example, Inputs/BadInputWindowTest.ShowsWhatItCanOrKeepsWhatItHad/EmptyFile.
INSTANTIATE_TEST_SUITE_P(Inputs, BadInputWindowTest, ::testing::ValuesIn(kBadInputs),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace
} // namespace sheetlark::testing
