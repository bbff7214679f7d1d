// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>

#include "device/LinuxDrives.h"
#include "fuzz/DriveTreeText.h"
#include "fuzz/InputChecks.h"
#include "tests/support/DriveFixtures.h"
#include "tests/support/Fixtures.h"

namespace sheetlark {
namespace {

namespace fs = std::filesystem;
using testing::Attachment;
using testing::DriveTree;
using testing::TempDir;

using Check = std::function<std::optional<std::string>(std::span<const std::uint8_t>, const fs::path&)>;

// Reads the whole file in binary mode; a file that cannot be opened gives no bytes.
testing::Bytes ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return testing::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Each file under fuzz/regressions/<target>/ is named after the fault it once showed. A folder of a
// target without a check here would be skipped without a word, so it fails.
TEST(FuzzRegressions, EveryKeptInputPassesItsTargetsCheck)
{
    // One check per fuzz target folder; checks that take only the bytes are wrapped to fit Check,
    // and the others also receive a folder to work in.
    const std::map<std::string, Check> checks = {
        {"fuzz_effects", [](auto bytes, const fs::path&) { return fuzzing::CheckEffectsFile(bytes); }},
        {"fuzz_song", fuzzing::CheckSongFile},
        {"fuzz_mounts", fuzzing::CheckDriveTree},
        {"fuzz_compare", [](auto bytes, const fs::path&) { return fuzzing::CheckComparison(bytes); }},
    };
    // Each target gets scratch/<target> as its folder, the same one for every input of that
    // target.
    TempDir scratch;
    int replayed = 0;
    for (const auto& folder : fs::directory_iterator(SHEETLARK_FUZZ_REGRESSIONS)) {
        const std::string target = folder.path().filename().string();
        const auto check = checks.find(target);
        // An unknown folder fails but the loop goes on, so every such folder is reported in one
        // run.
        if (check == checks.end()) {
            ADD_FAILURE() << folder.path().string() << " is no fuzz target's folder: its inputs would never run";
            continue;
        }
        for (const auto& entry : fs::directory_iterator(folder.path())) {
            // Names the input file in any failure from this iteration.
            SCOPED_TRACE(entry.path().string());
            EXPECT_EQ(check->second(ReadBytes(entry.path()), scratch.Path() / target), std::nullopt);
            ++replayed;
        }
    }
    // Catches a wrong or empty regressions path, where both loops would pass with nothing
    // replayed.
    EXPECT_GT(replayed, 0) << "no input found below " << SHEETLARK_FUZZ_REGRESSIONS;
}

// Everything LinuxDrives answers about a tree, in the order MountedDrives lists the drives; the
// defaulted == lets two trees be compared in one check.
struct DriveAnswers {
    std::vector<std::string> drives;
    std::vector<bool> removable;
    std::vector<std::optional<std::string>> labels;
    bool operator==(const DriveAnswers&) const = default;
};

DriveAnswers AskAll(const fs::path& root)
{
    // The probes are fixed: the first always says true and the other two find nothing, so the
    // answers depend on the tree's files alone.
    LinuxDrives drives(root,
        VolumeProbes {[](const std::string&) { return true; },
            [](const std::string&) { return std::optional<std::string>(); },
            [](const std::string&) { return std::optional<std::string>(); }});
    DriveAnswers answers {drives.MountedDrives(), {}, {}};
    // removable and labels line up with drives by index.
    for (const std::string& drive : answers.drives) {
        answers.removable.push_back(drives.DriveRemovable(drive));
        answers.labels.push_back(drives.VolumeLabelOf(drive));
    }
    return answers;
}

// The mount fuzzer's seeds are fixture trees turned into text; a tree written back from its text must
// answer as the fixture does, or the fuzzer would start from trees that show nothing.
TEST(DriveTreeText, ATreeWrittenFromItsTextAnswersAsTheTreeDoes)
{
    // A desktop disk, a USB reader disk whose one partition is labelled through a by-label link,
    // and an SD slot card labelled through udev, each mounted.
    DriveTree tree;
    tree.AddDesktop();
    tree.AddDisk("sdb", {8, 16}, Attachment::UsbReader, true);
    tree.AddPartition("sdb", "sdb1", {8, 17});
    // The link name spells its space as \x20, and the label answered below must read MICRO BR.
    tree.AddLabelLink("MICRO\\x20BR", "sdb1");
    tree.Mount({.mountPoint = "/media/u/MICRO BR", .device = {8, 17}});
    tree.AddDisk("mmcblk0", {179, 0}, Attachment::SdCardSlot);
    tree.AddPartition("mmcblk0", "mmcblk0p1", {179, 1});
    tree.AddUdevLabel({179, 1}, "CARD");
    tree.Mount({.mountPoint = "/media/u/CARD", .device = {179, 1}, .source = "/dev/mmcblk0p1"});

    TempDir copy;
    fuzzing::WriteDriveTree(fuzzing::DriveTreeText(tree.Root()), copy.Path());
    // The fixture's own answers are checked first, so a copy that agreed with a fixture answering
    // nothing could not pass.
    const DriveAnswers expected = AskAll(tree.Root());
    EXPECT_EQ(expected.drives, (std::vector<std::string> {"/boot/efi", "/media/u/MICRO BR", "/media/u/CARD"}));
    EXPECT_EQ(expected.labels, (std::vector<std::optional<std::string>> {std::nullopt, "MICRO BR", "CARD"}));
    EXPECT_EQ(expected.removable, (std::vector<bool> {false, true, true}));
    // The tree rebuilt from its text must answer the same in every field.
    EXPECT_TRUE(AskAll(copy.Path()) == expected);
}

// Paths are relative to folder; by the iterator's default, links to folders are listed but not
// followed, so a link out of the tree adds nothing beneath it.
std::set<fs::path> TreeOf(const fs::path& folder)
{
    std::set<fs::path> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        entries.insert(entry.path().lexically_relative(folder));
    return entries;
}

// The fuzzer runs as root in CI and writes one tree per input: no input may reach outside its root.
TEST(DriveTreeText, NoRecordWritesOrLinksOutsideTheRoot)
{
    TempDir dir;
    const fs::path root = dir.Path() / "root";
    fs::create_directory(root);
    // Records that climb out through .., through a link or by an absolute path, mixed with a few
    // that stay inside.
    const std::string text = "file ../outside\nX\n"
                             "file a/../../outside\nX\n"
                             "link up -> ..\n"
                             "link sys/up -> ../..\n"
                             "link sys/dev/block/8:1 -> ../../../../..\n"
                             "link sys/back -> x/../../..\n"
                             "link here -> .\n"
                             "file here/../outside\nX\n"
                             "link sys/here -> ..\n"
                             "file sys/here/inside\nX\n"
                             "link sys/class -> ../../\n"
                             "link sys/abs -> /sys/devices\n"
                             "dir /../outside-folder\n";
    fuzzing::WriteDriveTree(text, root);

    // The listing starts one level above root, so anything written beside it would show; of these
    // records only the links here, sys/here and the rewritten sys/abs remain, with
    // proc/self/mountinfo written as well.
    EXPECT_EQ(TreeOf(dir.Path()),
        (std::set<fs::path> {"root", "root/proc", "root/proc/self", "root/proc/self/mountinfo", "root/sys", "root/here",
            "root/sys/here", "root/sys/abs"}));
    // The absolute target was made relative to the link's folder, so it points inside the root.
    EXPECT_EQ(fs::read_symlink(root / "sys/abs"), "../sys/devices");
    EXPECT_EQ(fs::read_symlink(root / "sys/here"), "..");
}

} // namespace
} // namespace sheetlark
