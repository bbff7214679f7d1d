// SPDX-License-Identifier: GPL-3.0-or-later
// The sheets and the card scan, without Qt: one sheet of each algorithm, all 130 sheets of the
// sample card, finding a text in them, comparing two whole files, and the scan of a machine with
// 100 mounts.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include <benchmark/benchmark.h>

#include "device/CardFiles.h"
#include "device/DriveDiscovery.h"
#include "device/LinuxDrives.h"
#include "device/SongInfo.h"
#include "sheets/FileSheets.h"
#include "sheets/PatchFinder.h"
#include "sheets/PatchSheet.h"
#include "sheets/SheetComparison.h"
#include "tests/support/DriveFixtures.h"
#include "tests/support/Fixtures.h"

namespace {

using namespace sheetlark;
using namespace sheetlark::testing;

constexpr std::string_view kEffectsPath = "/media/user/MICRO_BR/ROLAND/BR0/Effects3.br1";

const PatchBanks& SampleBanks()
{
    static const PatchBanks banks = SampleCardBanks();
    return banks;
}

const SongInfo& SampleSong()
{
    static const SongInfo song = [] {
        const Bytes file = SongFileBytes(kSampleSongName);
        SongInfoHead head {};
        SongInfo info {};
        SongInfoFromBytes(file, head, info);
        return info;
    }();
    return song;
}

struct PatchAt {
    int bank = 0;
    int number = 1;
};

SheetLines SheetOf(PatchAt at)
{
    const SheetContext context {at.bank, at.number, SampleSong(), kEffectsPath};
    return PatchSheetLines(
        context, SampleBanks()[static_cast<std::size_t>(at.bank)][static_cast<std::size_t>(at.number - 1)]);
}

// The sample card's longest sheet of an algorithm: the one with the most blocks switched on.
PatchAt LongestSheetOf(std::int32_t algorithm)
{
    PatchAt longest {-1, 0};
    std::size_t mostLines = 0;
    for (int bank = 0; bank < effects_layout::kBankCount; ++bank) {
        const auto& records = SampleBanks()[static_cast<std::size_t>(bank)];
        for (int number = 1; number <= static_cast<int>(records.size()); ++number) {
            if (records[static_cast<std::size_t>(number - 1)].Word(effects_layout::kAlgorithmWord) != algorithm)
                continue;
            const std::size_t lines = SheetOf({bank, number}).size();
            if (lines > mostLines) {
                mostLines = lines;
                longest = {bank, number};
            }
        }
    }
    if (longest.bank < 0) {
        std::fprintf(stderr, "sheet_bench: the sample card has no patch of algorithm %d\n", algorithm);
        std::exit(1);
    }
    return longest;
}

void BM_PatchSheet(benchmark::State& state, std::int32_t algorithm)
{
    const PatchAt at = LongestSheetOf(algorithm);
    std::size_t bytes = 0;
    for (const std::string& line : SheetOf(at))
        bytes += line.size() + 1;
    for (auto _ : state) {
        SheetLines lines = SheetOf(at);
        benchmark::DoNotOptimize(lines.data());
    }
    state.SetLabel(std::string(effects_layout::kBankCaptions[static_cast<std::size_t>(at.bank)]) + " "
        + std::to_string(at.number) + ", " + std::to_string(SheetOf(at).size()) + " lines");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
}
// The algorithm words 0, 1 and 2.
BENCHMARK_CAPTURE(BM_PatchSheet, CosmGtrAmp, 0)->Name("PatchSheetLines/CosmGtrAmp");
BENCHMARK_CAPTURE(BM_PatchSheet, VocalMulti, 1)->Name("PatchSheetLines/VocalMulti");
BENCHMARK_CAPTURE(BM_PatchSheet, MasterToolKit, 2)->Name("PatchSheetLines/MasterToolKit");

void BM_AllSheets(benchmark::State& state)
{
    for (auto _ : state) {
        for (int bank = 0; bank < effects_layout::kBankCount; ++bank) {
            for (int number = 1; number <= effects_layout::kPatchCounts[static_cast<std::size_t>(bank)]; ++number) {
                SheetLines lines = SheetOf({bank, number});
                benchmark::DoNotOptimize(lines.data());
            }
        }
    }
}
BENCHMARK(BM_AllSheets)->Name("PatchSheetLines/All130");

// What the window's find field does at each keystroke: search the 130 sheets it already holds.
void BM_FindAll130(benchmark::State& state, std::string_view text)
{
    const std::vector<FileSheet> sheets = FileSheets({SampleBanks(), SampleSong(), kEffectsPath});
    std::size_t lines = 0;
    for (const PatchMatch& match : FindPatches(sheets, text))
        lines += match.lines.size();
    for (auto _ : state) {
        std::vector<PatchMatch> found = FindPatches(sheets, text);
        benchmark::DoNotOptimize(found.data());
    }
    std::string label = "\"";
    label.append(text).append("\", ").append(std::to_string(lines)).append(" lines match");
    state.SetLabel(label);
}
// One letter matches the most lines; a longer text is what a search ends with.
BENCHMARK_CAPTURE(BM_FindAll130, OneLetter, "e")->Name("FindPatches/All130/OneLetter")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FindAll130, TapEcho, "tap echo")
    ->Name("FindPatches/All130/TapEcho")
    ->Unit(benchmark::kMicrosecond);

// sheetlark-print --diff's work after loading: both files' sheets, then each pair's comparison text.
void BM_CompareFiles(benchmark::State& state)
{
    PatchBanks changed = SampleBanks();
    for (auto& bank : changed) {
        for (std::size_t p = 0; p < bank.size(); p += 4)
            SetWord(bank[p], 20, 7); // a value in every fourth patch
    }
    std::size_t differing = 0;
    for (auto _ : state) {
        const std::vector<FileSheet> oldSheets = FileSheets({SampleBanks(), SampleSong(), kEffectsPath});
        const std::vector<FileSheet> newSheets = FileSheets({changed, SampleSong(), "/home/u/backup/Effects3.br1"});
        std::string out;
        differing = 0;
        for (std::size_t s = 0; s < newSheets.size(); ++s) {
            const std::string text = ComparisonText(newSheets[s].listRow, oldSheets[s].lines, newSheets[s].lines);
            differing += text.empty() ? 0u : 1u;
            out += text;
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetLabel(std::to_string(differing) + " of 130 patches differ");
}
BENCHMARK(BM_CompareFiles)->Name("CompareFiles/All130")->Unit(benchmark::kMicrosecond);

// A busy desktop with 100 mounts: the usual root, boot and pseudo file systems, 40 snap images on
// loop devices (removable as far as the scan can tell, so each has its label looked up), tmpfs and
// cgroup mounts, partitions of a second internal disk, and the Micro BR card in a USB reader as the
// very last mount, so that the scan looks at everything before it finds the card.
class BusyDesktop {
public:
    static constexpr int kMounts = 100;
    static constexpr const char* kCardMount = "/media/user/MICRO_BR";

    BusyDesktop()
    {
        tree_.AddDesktop(); // 10 mounts
        int mounts = 10;
        for (unsigned loop = 0; loop < 40; ++loop, ++mounts) {
            const std::string name = "loop" + std::to_string(loop);
            tree_.AddDisk(name, {7, loop}, Attachment::Loop);
            tree_.Mount({.mountPoint = "/snap/app" + std::to_string(loop) + "/123",
                .device = {7, loop},
                .type = "squashfs",
                .source = "/dev/" + name});
        }
        for (unsigned n = 0; n < 30; ++n, ++mounts)
            tree_.Mount({.mountPoint = "/sys/fs/cgroup/unit" + std::to_string(n),
                .device = {0, 100 + n},
                .type = n % 2 == 0 ? "tmpfs" : "cgroup2",
                .source = "none"});
        tree_.AddDisk("sda", {8, 0}, Attachment::InternalDisk);
        for (unsigned n = 1; mounts < kMounts - 1; ++n, ++mounts) {
            const std::string name = "sda" + std::to_string(n);
            tree_.AddPartition("sda", name, {8, n});
            tree_.AddUdevLabel({8, n}, "DATA" + std::to_string(n));
            tree_.Mount({.mountPoint = "/srv/data" + std::to_string(n),
                .device = {8, n},
                .type = "ext4",
                .source = "/dev/" + name});
        }
        tree_.AddDisk("sdz", {65, 160}, Attachment::UsbReader, true);
        tree_.AddPartition("sdz", "sdz1", {65, 161});
        tree_.AddLabelLink("MICRO_BR", "sdz1");
        tree_.Mount({.mountPoint = kCardMount, .device = {65, 161}, .source = "/dev/sdz1"});
    }

    const std::filesystem::path& Root() const { return tree_.Root(); }

    int MountCount() const
    {
        std::ifstream table(Root() / "proc/self/mountinfo");
        return static_cast<int>(
            std::count(std::istreambuf_iterator<char>(table), std::istreambuf_iterator<char>(), '\n'));
    }

private:
    DriveTree tree_;
};

void BM_CardScan(benchmark::State& state)
{
    const BusyDesktop desktop;
    if (desktop.MountCount() != BusyDesktop::kMounts) {
        state.SkipWithError("the fixture does not hold 100 mounts");
        return;
    }
    // Every volume answers its size query and no device node holds a label for blkid to find; the
    // labels come from the fixture's udev links and database, as on a desktop.
    const VolumeProbes probes {
        [](const std::string&) { return true; }, [](const std::string&) { return std::optional<std::string>(); }};
    LinuxDrives drives(desktop.Root(), probes);
    DriveDiscovery discovery(drives);
    if (discovery.FindDeviceDrive() != BusyDesktop::kCardMount) {
        state.SkipWithError("the scan did not find the card");
        return;
    }
    for (auto _ : state) {
        std::string drive = discovery.FindDeviceDrive();
        benchmark::DoNotOptimize(drive.data());
    }
    state.SetLabel(std::to_string(BusyDesktop::kMounts) + " mounts, card last");
}
BENCHMARK(BM_CardScan)->Name("CardScan/100Mounts")->Unit(benchmark::kMicrosecond);

// The scan of the machine the benchmark runs on, with its real mount table, sysfs and udev database
// and the real probes (statvfs, and libblkid for a node whose label udev does not know); and the same
// scan with the libblkid read left out, which shows what that read costs. With root, a card image on
// a loop device makes it find a card (tests/e2e/CardScanE2E.cpp checks what it finds).
void BM_CardScanThisMachine(benchmark::State& state, bool withBlkid)
{
    VolumeProbes probes = SystemVolumeProbes();
    if (!withBlkid)
        probes.readLabel = [](const std::string&) { return std::optional<std::string>(); };
    LinuxDrives drives("/", probes);
    DriveDiscovery discovery(drives);
    const std::string found = discovery.FindDeviceDrive();
    for (auto _ : state) {
        std::string drive = discovery.FindDeviceDrive();
        benchmark::DoNotOptimize(drive.data());
    }
    state.SetLabel(found.empty() ? "no card" : "card at " + found);
}
BENCHMARK_CAPTURE(BM_CardScanThisMachine, Full, true)->Name("CardScan/ThisMachine")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CardScanThisMachine, WithoutBlkid, false)
    ->Name("CardScan/ThisMachineWithoutBlkid")
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
