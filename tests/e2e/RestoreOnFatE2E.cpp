// SPDX-License-Identifier: GPL-3.0-or-later
// End to end, as root: `sheetlark-snapshot restore` puts a snapshot back on a FAT card attached as a
// loop device and mounted through FUSE, as a card reader's card is. A restore that works; a full
// card and a read-only card, which leave the card's file as it was; and restores killed at random
// moments, after each of which the card holds the old file or the new one, never a mix. Exit status
// 77 (skipped) where root, loop devices or FUSE are missing.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "device/AtomicFile.h"
#include "tests/e2e/CardImage.h"
#include "tests/support/Fixtures.h"
#include "tests/support/ProgramRun.h"

namespace sheetlark::e2e {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;
using testing::TempDir;

// The program's path must be defined as SHEETLARK_SNAPSHOT_PROGRAM when this file is compiled.
const std::string kProgram = SHEETLARK_SNAPSHOT_PROGRAM;
constexpr const char* kSerial = "6C75-95FF";

// Failures from all three scenarios add up here; RunRestoreOnFat returns 1 if there are any.
int failures = 0;

void Check(bool ok, const std::string& what)
{
    if (!ok) {
        std::cout << "FAILED: " << what << "\n";
        ++failures;
    }
}

// Reads the whole file as bytes; a missing file gives an empty result.
Bytes Contents(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A 4 MiB FAT card labelled MICRO_BR with the sample card's files and a known volume serial; when full,
// a file fills what is left of it.
fs::path MakeSmallCard(const fs::path& work, const std::string& name, bool full = false)
{
    const fs::path image = work / (name + ".img");
    // Creates an empty image file, then sizes it to 4 << 20 = 4194304 bytes.
    std::ofstream(image).close();
    fs::resize_file(image, 4 << 20);
    const fs::path files = work / ("files-" + name);
    testing::WriteSampleCard(files);
    const std::string img = image.string();
    const fs::path br0 = files / "ROLAND/BR0";
    std::string volumeId = kSerial;
    // Removes the dash, "6C75-95FF" becoming "6C7595FF", the form mkfs.vfat -i takes.
    volumeId.erase(4, 1);
    if (Run({"mkfs.vfat", "-i", volumeId, "-n", "MICRO_BR", img}) != 0
        || Run({"mmd", "-i", img, "::/ROLAND", "::/ROLAND/BR0"}) != 0
        || Run({"mcopy", "-i", img, (br0 / "Effects3.br1").string(), (br0 / "SONGINF2.BR0").string(), "::/ROLAND/BR0/"})
            != 0)
        throw Unavailable {"mkfs.vfat or mtools could not make the card image"};
    if (full) {
        std::string listing;
        // Reads the number before the last " bytes free" in mdir's listing, from the start of that
        // line. Blanks are removed so stoul sees only digits: "  3 987 456" becomes "3987456".
        Run({"mdir", "-i", img, "::/"}, &listing);
        const std::size_t bytes = listing.rfind(" bytes free");
        std::size_t start = listing.rfind('\n', bytes);
        std::string number = listing.substr(start + 1, bytes - start - 1);
        std::erase(number, ' ');
        const fs::path filler = work / "filler.bin";
        // A filler file exactly as large as the free space, copied to the card's root so nothing
        // is left free.
        std::ofstream(filler, std::ios::binary) << std::string(std::stoul(number), 'f');
        if (Run({"mcopy", "-i", img, filler.string(), "::/"}) != 0)
            throw std::runtime_error("cannot fill the card image");
    }
    return image;
}

// Replaces a file on the card as the programs do. fusefat cannot write a file it truncated.
void WriteOnCard(const fs::path& file, const Bytes& bytes)
{
    if (!WriteFileAtomically(file.string(), std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))
             .written)
        throw std::runtime_error("cannot write " + file.string());
}

// A loop device's FAT volume mounted by fusefat, named after the device as a card reader's is, so
// that the program finds the card's label and serial; unmounted at the end.
class FuseCard {
public:
    // "rw+" mounts the card writable. fsname=node makes the mount table's source the loop device,
    // so the program can read the card's label and serial from it.
    FuseCard(const std::string& node, const fs::path& mountPoint, bool readOnly) : mountPoint_(mountPoint)
    {
        fs::create_directories(mountPoint);
        const std::string options = std::string(readOnly ? "ro" : "rw+") + ",fsname=" + node;
        if (Run({"fusefat", "-o", options, node, mountPoint.string()}) != 0 || !IsMountPoint(mountPoint))
            throw Unavailable {"fusefat could not mount " + node};
    }
    ~FuseCard() { Run({"fusermount", "-u", mountPoint_.string()}); }
    FuseCard(const FuseCard&) = delete;
    FuseCard& operator=(const FuseCard&) = delete;
    fs::path EffectsFile() const { return mountPoint_ / "ROLAND/BR0/Effects3.br1"; }
    fs::path SongFile() const { return mountPoint_ / "ROLAND/BR0/SONGINF2.BR0"; }
    const fs::path& MountPoint() const { return mountPoint_; }

private:
    fs::path mountPoint_;
};

// Sorted, so that two listings compare equal whatever order the folder returns them in.
std::vector<std::string> Entries(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The card's file left a minute in the past, so that the snapshot before the restore need not wait
// for it to settle.
void SettleCardFile(const fs::path& file)
{
    // Both the access and modification times are set a minute back. The result is not checked.
    const auto past = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now() - std::chrono::minutes(1));
    const struct timespec times[2] = {{past, 0}, {past, 0}};
    ::utimensat(AT_FDCWD, file.c_str(), times, 0);
}

// The folder a "saved FOLDER" line names.
fs::path SavedFolder(const testing::ProgramRun& run)
{
    // Drops "saved " and the final character, so "saved /s/a\n" gives "/s/a". Any other output
    // gives an empty path.
    return run.out.starts_with("saved ") ? fs::path(run.out.substr(6, run.out.size() - 7)) : fs::path();
}

testing::ProgramRun Restore(const fs::path& root, const fs::path& snapshot, const fs::path& card)
{
    return testing::RunProgram(kProgram, {"restore", "--root", root.string(), snapshot.string(), card.string()});
}

void RestoreThatWorks(const fs::path& work)
{
    const LoopDevice loop(MakeSmallCard(work, "works"));
    const fs::path root = work / "store-works";
    // The sample's bytes come from the folder MakeSmallCard filled, not from the mounted card.
    const Bytes sample = Contents(work / "files-works/ROLAND/BR0/Effects3.br1");
    const Bytes edited = testing::EffectsFileBytes(testing::EmptyBanks());
    fs::path kept;
    {
        const FuseCard card(loop.Node(), work / "card-works", false);
        SettleCardFile(card.EffectsFile());
        const auto taken = testing::RunProgram(kProgram, {"--root", root.string(), card.MountPoint().string()});
        Check(taken.status == 0, "a snapshot of the card: " + taken.err);
        kept = SavedFolder(taken);
        // The snapshot folder's parent must be named "MICRO_BR 6C75-95FF", the card's label and
        // serial.
        Check(kept.parent_path().filename() == std::string("MICRO_BR ") + kSerial,
            "the card's snapshots are kept under its label and serial: " + taken.out);
        // The card's file is changed and settled again, so the restore has a different state to
        // keep first and need not wait for the file to settle.
        WriteOnCard(card.EffectsFile(), edited);
        SettleCardFile(card.EffectsFile());
        const Bytes song = Contents(card.SongFile());
        // Taken before the restore, to show afterwards that no temporary file was left behind.
        const std::vector<std::string> before = Entries(card.EffectsFile().parent_path());

        const auto restored = Restore(root, kept, card.MountPoint());
        Check(restored.status == 0, "restore: " + restored.err);
        const std::string keptLine = "earlier state kept in '" + (root / ("MICRO_BR " + std::string(kSerial))).string();
        Check(restored.out.starts_with(keptLine), "the output names where the earlier state is kept: " + restored.out);
        Check(restored.out.find("restored '" + card.EffectsFile().string() + "' from '") != std::string::npos,
            "the output names what it replaced: " + restored.out);
        Check(Contents(card.EffectsFile()) == sample, "the card holds the snapshot's bytes");
        Check(Contents(card.SongFile()) == song, "the song file is unchanged");
        Check(Entries(card.EffectsFile().parent_path()) == before, "nothing else appeared on the card");
    }
    // What the card holds once the FUSE driver is gone, read by another FAT reader.
    const fs::path out = work / "read-back.br1";
    // By now FuseCard's destructor has unmounted the card, so mcopy reads the image directly and
    // shows what fusefat actually wrote.
    Check(Run({"mcopy", "-n", "-i", (work / "works.img").string(), "::/ROLAND/BR0/Effects3.br1", out.string()}) == 0
            && Contents(out) == sample,
        "the image holds the snapshot's bytes after unmounting");
    const auto list = testing::RunProgram(kProgram, {"--list", "--root", root.string()});
    // Two lines expected: the first snapshot and the earlier state the restore saved.
    Check(list.out.find("MICRO_BR ") != std::string::npos && std::count(list.out.begin(), list.out.end(), '\n') == 2,
        "the earlier state is a second snapshot of the card: " + list.out);
}

void FullAndReadOnlyCards(const fs::path& work)
{
    // Reuses files-works, which RestoreThatWorks wrote, so this scenario must run after it.
    const Bytes sample = Contents(work / "files-works/ROLAND/BR0/Effects3.br1");
    const Bytes edited = testing::EffectsFileBytes(testing::EmptyBanks());
    const fs::path root = work / "store-faults";
    // A hand-made snapshot folder holding the edited bytes, for restore to put back.
    const fs::path snapshot = root / "kept";
    fs::create_directories(snapshot);
    testing::WriteFile(snapshot / "Effects3.br1", edited);
    {
        const LoopDevice loop(MakeSmallCard(work, "readonly"));
        const FuseCard card(loop.Node(), work / "card-readonly", true);
        const auto readOnly = Restore(root, snapshot, card.MountPoint());
        // Status 1 plus both messages: the cause, and that the card's file was left as it was.
        Check(readOnly.status == 1, "a read-only card fails");
        Check(readOnly.err.find("the card cannot be written") != std::string::npos
                && readOnly.err.find("the card's file is unchanged") != std::string::npos,
            "read-only card: " + readOnly.err);
        Check(Contents(card.EffectsFile()) == sample, "the read-only card's file is unchanged");
    }
    {
        // The filled card leaves no space for the new file, so the restore must fail before
        // touching Effects3.br1.
        const LoopDevice loop(MakeSmallCard(work, "full", true));
        const FuseCard card(loop.Node(), work / "card-full", false);
        const std::vector<std::string> before = Entries(card.EffectsFile().parent_path());
        const auto full = Restore(root, snapshot, card.MountPoint());
        Check(full.status == 1, "a full card fails");
        Check(full.err.find("the card is full") != std::string::npos
                && full.err.find("the card's file is unchanged") != std::string::npos,
            "full card: " + full.err);
        Check(Contents(card.EffectsFile()) == sample, "the full card's file is unchanged");
        Check(Entries(card.EffectsFile().parent_path()) == before, "no temporary file is left on the full card");
    }
}

void KilledRestores(const fs::path& work)
{
    const LoopDevice loop(MakeSmallCard(work, "killed"));
    const fs::path root = work / "store-killed";
    const FuseCard card(loop.Node(), work / "card-killed", false);
    // a is the card's original file and b the edited one; ofA and ofB below are snapshots of each.
    const Bytes a = Contents(card.EffectsFile());
    const Bytes b = testing::EffectsFileBytes(testing::EmptyBanks());
    SettleCardFile(card.EffectsFile());
    const fs::path ofA
        = SavedFolder(testing::RunProgram(kProgram, {"--root", root.string(), card.MountPoint().string()}));
    WriteOnCard(card.EffectsFile(), b);
    SettleCardFile(card.EffectsFile());
    const fs::path ofB
        = SavedFolder(testing::RunProgram(kProgram, {"--root", root.string(), card.MountPoint().string()}));
    Check(!ofA.empty() && !ofB.empty(), "two snapshots to put back");

    // How long one restore takes here, so that the kills land all over it.
    const auto start = std::chrono::steady_clock::now();
    // After this timed restore the card holds a, and took bounds the random kill delays.
    Check(Restore(root, ofA, card.MountPoint()).status == 0, "a restore to time");
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    // A fixed seed makes the kill delays the same on every run.
    std::mt19937 random(25);
    int old = 0;
    int replaced = 0;
    for (int run = 0; run < 30; ++run) {
        SettleCardFile(card.EffectsFile());
        const Bytes before = Contents(card.EffectsFile());
        // Each run restores whichever state the card does not hold, so a finished restore always
        // changes the file.
        const fs::path snapshot = before == a ? ofB : ofA;
        const pid_t pid = ::fork();
        // In the child, standard output goes to /dev/null. _exit(127) ends a failed exec without
        // running the parent's destructors, such as FuseCard's unmount.
        if (pid == 0) {
            const int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, STDOUT_FILENO);
            const std::string rootText = root.string();
            const std::string snapshotText = snapshot.string();
            const std::string cardText = card.MountPoint().string();
            ::execl(kProgram.c_str(), kProgram.c_str(), "restore", "--root", rootText.c_str(), snapshotText.c_str(),
                cardText.c_str(), nullptr);
            ::_exit(127);
        }
        ::usleep(static_cast<useconds_t>(random() % static_cast<unsigned>(3 * took.count() + 1)));
        ::kill(pid, SIGKILL);
        // The child was killed after a random delay of 0 to 3 × took microseconds, so it may be
        // cut off mid-restore or have finished already.
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A killed child has not exited normally and passes; one that exited before the kill must
        // have exited with 0.
        Check(!WIFEXITED(status) || WEXITSTATUS(status) == 0,
            "run " + std::to_string(run) + ": a restore failed with status " + std::to_string(WEXITSTATUS(status)));
        const Bytes after = Contents(card.EffectsFile());
        // Whatever the kill's timing, the card's file must equal a or b exactly.
        Check(after == a || after == b,
            "run " + std::to_string(run) + ": the card holds a mix of " + std::to_string(after.size()) + " bytes");
        (after == before ? old : replaced) += 1;
    }
    // Shows how the kills fell: restores cut off before the replacement versus those that
    // completed it.
    std::cout << "killed restores: " << old << " left the old file, " << replaced << " the new one (a restore took "
              << took.count() << " us)\n";
}

int RunRestoreOnFat()
{
    RequireCardTools();
    // FUSE is checked here too, because every scenario mounts its card through FuseCard.
    if (!HasTool("fusefat") || !HasTool("fusermount") || ::access("/dev/fuse", R_OK | W_OK) != 0)
        throw Unavailable {"FUSE is missing (fusefat, fusermount, /dev/fuse)"};
    const TempDir work;
    // The order matters: FullAndReadOnlyCards reads the files RestoreThatWorks made.
    RestoreThatWorks(work.Path());
    FullAndReadOnlyCards(work.Path());
    KilledRestores(work.Path());
    return failures == 0 ? 0 : 1;
}

} // namespace
} // namespace sheetlark::e2e

int main()
{
    return sheetlark::e2e::RunEndToEnd(sheetlark::e2e::RunRestoreOnFat);
}
