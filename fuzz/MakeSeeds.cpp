// SPDX-License-Identifier: GPL-3.0-or-later
// make-fuzz-seeds FOLDER: writes the fuzzers' first inputs into FOLDER/<target>/, built from the
// sample card and the test fixtures.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "fuzz/DriveTreeText.h"
#include "tests/support/DriveFixtures.h"
#include "tests/support/Fixtures.h"

namespace {

namespace fs = std::filesystem;
using namespace sheetlark;
using namespace sheetlark::testing;
using namespace sheetlark::effects_layout;

constexpr const char* kCardMount = "/media/u/MICRO_BR";

void WriteSeed(const fs::path& folder, const std::string& name, const Bytes& bytes)
{
    fs::create_directories(folder);
    WriteFile(folder / name, bytes);
}

void WriteSeed(const fs::path& folder, const std::string& name, std::string_view text)
{
    WriteSeed(folder, name, Bytes(text.begin(), text.end()));
}

// The effects file's head, which no part of the program reads, carries the fuzzed sheets' song name
// and the effects file's path.
void SetHeadContext(Bytes& file, std::string_view song, std::string_view path)
{
    std::fill_n(file.begin(), kHeaderSize, std::uint8_t {0});
    std::copy(song.begin(), song.end(), file.begin());
    std::copy(path.begin(), path.end(), file.begin() + 8);
}

// Names of every byte value and algorithms that have no sheet.
PatchBanks OddBanks()
{
    PatchBanks banks = EmptyBanks();
    int byte = 1;
    int n = 0;
    constexpr std::int32_t kAlgorithms[] = {0, 1, 2, 3, -1, 32767, -32768};
    for (auto& bank : banks) {
        for (PatchRecord& record : bank) {
            std::string name;
            for (int i = 0; i < kNameWords; ++i, byte = byte % 255 + 1)
                name += static_cast<char>(byte);
            SetName(record, name);
            SetWord(record, kAlgorithmWord, kAlgorithms[n++ % 7]);
        }
    }
    // a word whose low byte is zero but whose high byte is not
    SetWord(banks[0][1], 3, 0x4100);
    return banks;
}

void WriteEffectsSeeds(const fs::path& folder)
{
    Bytes sample = EffectsFileBytes(SampleCardBanks());
    SetHeadContext(sample, kSampleSongName, "media/u/MICRO_BR/ROLAND/BR0/Effects3.br1");
    WriteSeed(folder, "sample-card", sample);
    WriteSeed(folder, "sample-card-cut-in-bank-mc", Bytes(sample.begin(), sample.begin() + 22000));

    WriteSeed(folder, "empty-banks-patterned-head", EffectsFileBytes(EmptyBanks()));

    Bytes odd = EffectsFileBytes(OddBanks());
    SetHeadContext(odd, "S\x0cNG\x81\xff", "home/u/caf\xe9/BR\xe2\x80\xa8Song: X/Effects3.br1");
    WriteSeed(folder, "every-name-byte-unknown-algorithms-odd-folder", odd);
}

void WriteSongSeeds(const fs::path& folder)
{
    WriteSeed(folder, "sample-song", SongFileBytes(kSampleSongName));
    const Bytes song = SongFileBytes("SHORT");
    WriteSeed(folder, "song-file-cut-in-the-name", Bytes(song.begin(), song.begin() + 51));
    WriteSeed(folder, "song-name-of-control-bytes", SongFileBytes("\x1b[2J\r\n\f\x7f"));
    WriteSeed(folder, "song-name-of-high-bytes", SongFileBytes("\x80\x81\x9d\xa0\xff\xe9\x85\x8d"));
}

// A length byte, the text to find, then the old and the new file.
Bytes CompareInput(std::string_view text, const Bytes& oldFile, const Bytes& newFile)
{
    Bytes input {static_cast<std::uint8_t>(text.size())};
    input.insert(input.end(), text.begin(), text.end());
    input.insert(input.end(), oldFile.begin(), oldFile.end());
    input.insert(input.end(), newFile.begin(), newFile.end());
    return input;
}

void WriteCompareSeeds(const fs::path& folder)
{
    const Bytes sample = EffectsFileBytes(SampleCardBanks());
    PatchBanks changed = SampleCardBanks();
    SetWord(changed[0][2], 20, 5);
    SetWord(changed[0][3], 31, 0);
    SetWord(changed[1][0], kAlgorithmWord, 2);
    SetName(changed[3][0], "CAF\xc9 \xd7");
    WriteSeed(folder, "sample-card-against-itself", CompareInput("tap echo", sample, sample));
    WriteSeed(folder, "value-switch-algorithm-and-name-changed",
        CompareInput("caf\xc3\xa9", sample, EffectsFileBytes(changed)));
    WriteSeed(folder, "odd-banks-against-the-sample-card",
        CompareInput("\xc3\x89\xc3", EffectsFileBytes(OddBanks()), sample));
}

std::string Queries()
{
    return std::string("path ") + kCardMount + "/ROLAND/BR0/Effects3.br1\npath /media/u/MICRO BR/ROLAND\n"
        + "path /home/u/remote/x\npath /mnt/card/../card/./Effects3.br1\npath /\n";
}

template <typename Build> void WriteTreeSeed(const fs::path& folder, const std::string& name, Build build)
{
    DriveTree tree;
    tree.AddDesktop();
    build(tree);
    WriteSeed(folder, name, fuzzing::DriveTreeText(tree.Root()) + Queries());
}

void WriteMountSeeds(const fs::path& folder)
{
    WriteTreeSeed(folder, "desktop-without-card", [](DriveTree&) {});
    WriteTreeSeed(folder, "usb-reader-card-with-label-link", [](DriveTree& tree) {
        tree.AddDisk("sdb", {8, 16}, Attachment::UsbReader, true);
        tree.AddPartition("sdb", "sdb1", {8, 17});
        tree.AddLabelLink("MICRO_BR", "sdb1");
        tree.Mount({.mountPoint = kCardMount, .device = {8, 17}});
    });
    WriteTreeSeed(folder, "sd-slot-card-with-udev-label-holding-a-blank", [](DriveTree& tree) {
        tree.AddDisk("mmcblk0", {179, 0}, Attachment::SdCardSlot);
        tree.AddPartition("mmcblk0", "mmcblk0p1", {179, 1});
        tree.AddUdevLabel({179, 1}, "MICRO\\x20BR");
        tree.Mount({.mountPoint = "/media/u/MICRO BR", .device = {179, 1}, .source = "/dev/mmcblk0p1"});
    });
    WriteTreeSeed(folder, "firewire-card-under-fuse-and-stacked-mounts", [](DriveTree& tree) {
        tree.AddDisk("sdc", {8, 32}, Attachment::FirewireReader);
        tree.AddPartition("sdc", "sdc1", {8, 33});
        tree.AddLabelLink("MICRO\\x5fBR", "sdc1");
        const unsigned card
            = tree.Mount({.mountPoint = kCardMount, .device = {0, 60}, .type = "fuseblk", .source = "/dev/sdc1"});
        tree.Mount({.mountPoint = kCardMount, .device = {0, 61}, .type = "tmpfs", .source = "tmpfs", .parent = card});
    });
    WriteTreeSeed(folder, "loop-image-emmc-and-zram", [](DriveTree& tree) {
        tree.AddDisk("loop0", {7, 0}, Attachment::Loop);
        tree.Mount({.mountPoint = "/mnt/card", .device = {7, 0}, .source = "/dev/loop0"});
        tree.AddDisk("mmcblk1", {179, 8}, Attachment::Emmc);
        tree.AddPartition("mmcblk1", "mmcblk1p1", {179, 9});
        tree.Mount({.mountPoint = "/mnt/emmc", .device = {179, 9}, .source = "/dev/mmcblk1p1"});
        tree.AddDisk("zram0", {252, 0}, Attachment::Zram);
    });
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-fuzz-seeds FOLDER\n");
        return 2;
    }
    const fs::path folder = argv[1];
    WriteEffectsSeeds(folder / "fuzz_effects");
    WriteSongSeeds(folder / "fuzz_song");
    WriteMountSeeds(folder / "fuzz_mounts");
    WriteCompareSeeds(folder / "fuzz_compare");
    return 0;
}
