// SPDX-License-Identifier: GPL-3.0-or-later
// End to end, as root: a FAT card image labelled MICRO_BR, attached to a loop device and mounted,
// is what the real LinuxDrives finds, while a FUSE mount whose daemon is stopped sits earlier in the
// mount table. Exit status 77 (skipped) where root, loop devices or FUSE are missing. How long the scan
// takes is measured in bench/SheetBench.cpp, not here.
#include <chrono>
#include <cstdio>
#include <exception>
#include <fstream>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "device/DriveDiscovery.h"
#include "device/LinuxDrives.h"
#include "tests/e2e/CardImage.h"
#include "tests/support/Fixtures.h"

namespace sheetlark::e2e {
namespace {

namespace fs = std::filesystem;
constexpr auto kWatchdog = std::chrono::seconds(30);

struct ScanResult {
    std::string drive;
    std::string label;
    DeviceKind kind = DeviceKind::Unknown;
    std::string driveOfFile;
    std::string labelOfFile;
};

ScanResult ScanWithRealDrives(const fs::path& effectsFile)
{
    ScanResult result;
    LinuxDrives drives;
    DriveDiscovery discovery(drives);
    result.drive = discovery.FindDeviceDrive();
    result.label = discovery.VolumeLabel();
    result.kind = discovery.Kind();

    result.driveOfFile = drives.DriveOfPath(effectsFile.string());
    DriveDiscovery probe(drives);
    probe.ProbeDrive(result.driveOfFile);
    result.labelOfFile = probe.VolumeLabel();
    return result;
}

std::size_t MountCount()
{
    std::ifstream table("/proc/self/mountinfo");
    std::size_t count = 0;
    for (std::string line; std::getline(table, line);)
        ++count;
    return count;
}

int failures = 0;

void Expect(bool holds, const std::string& what)
{
    std::printf("%s: %s\n", holds ? "ok" : "FAILED", what.c_str());
    if (!holds)
        ++failures;
}

int RunCardScan()
{
    RequireCardTools();
    testing::TempDir work;
    const fs::path media = work.Path() / "media";

    // Mounted before the card, so that the scan has to pass them: dozens of tmpfs mounts, and FUSE
    // without a block device.
    const TmpfsMounts tmpfs(work.Path() / "many", 40);
    std::optional<StoppableFuseMount> stopped;
    std::string noStoppedMount;
    MakeCardImage(work.Path() / "other.img", "OTHER", work.Path());
    try {
        stopped.emplace(work.Path() / "other.img", media / "stopped");
    } catch (const Unavailable& missing) {
        noStoppedMount = missing.reason;
    }

    MakeCardImage(work.Path() / "card.img", "MICRO_BR", work.Path());
    const LoopDevice loop(work.Path() / "card.img");
    const fs::path mountPoint = media / "MICRO BR card"; // a blank, written \040 in mountinfo
    const MountedCard card(loop.Node(), mountPoint);
    std::printf("card image on %s mounted at '%s' by %s\n", loop.Node().c_str(), mountPoint.c_str(),
        card.ByFuse() ? "fusefat" : "the kernel's vfat");
    if (stopped)
        stopped->Stop();

    auto scan = std::async(std::launch::async, ScanWithRealDrives, mountPoint / "ROLAND/BR0/Effects3.br1");
    const bool returned = scan.wait_for(kWatchdog) == std::future_status::ready;
    if (!returned && stopped)
        stopped->Resume(); // lets the blocked scan finish so that the test can clean up
    const ScanResult result = scan.get();
    if (stopped)
        Expect(returned, "the scan returns while a FUSE daemon is stopped");
    else
        std::printf("skipped: the scan returns while a FUSE daemon is stopped: no FUSE daemon could be stopped "
                    "here (%s)\n",
            noStoppedMount.c_str());
    Expect(returned, "the scan returns");

    Expect(result.drive == mountPoint.string(),
        "FindDeviceDrive gives the card's mount point (got '" + result.drive + "')");
    Expect(result.label == "MICRO_BR" && result.kind == DeviceKind::MicroBr,
        "VolumeLabel MICRO_BR, DeviceKind 5 (got '" + result.label + "')");
    Expect(result.driveOfFile == mountPoint.string(),
        "DriveOfPath of the effects file (got '" + result.driveOfFile + "')");
    Expect(result.labelOfFile == "MICRO_BR", "ProbeDrive of the file's drive (got '" + result.labelOfFile + "')");
    Expect(fs::exists(mountPoint / "ROLAND/BR0"), "the card holds ROLAND/BR0");
    std::printf(
        "%zu mounts (%zu tmpfs added)%s\n", MountCount(), tmpfs.Count(), stopped ? ", one FUSE daemon stopped" : "");
    return failures == 0 ? 0 : 1;
}

} // namespace
} // namespace sheetlark::e2e

int main()
{
    return sheetlark::e2e::RunEndToEnd(sheetlark::e2e::RunCardScan);
}
