// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/SampleCard.h"

#include <array>
#include <fstream>
#include <stdexcept>

namespace sheetlark::sample_card {

namespace fs = std::filesystem;
using namespace effects_layout;

void SetWord(PatchRecord& record, int n, std::int32_t value)
{
    const auto word = static_cast<std::uint16_t>(value);
    auto& bytes = record.RawBytes();
    const std::size_t low = 2 * static_cast<std::size_t>(n);
    bytes[low] = static_cast<std::uint8_t>(word & 0xFF);
    bytes[low + 1] = static_cast<std::uint8_t>(word >> 8);
}

void SetName(PatchRecord& record, std::string_view name)
{
    for (int i = 0; i < kNameWords; ++i) {
        const auto at = static_cast<std::size_t>(i);
        SetWord(record, kNameWord + i, at < name.size() ? static_cast<unsigned char>(name[at]) : 0);
    }
}

PatchRecord MakeRecord(std::string_view name, std::initializer_list<std::pair<int, std::int32_t>> words)
{
    PatchRecord record;
    SetName(record, name);
    for (const auto& [n, value] : words)
        SetWord(record, n, value);
    return record;
}

Bytes EffectsFileBytes(const PatchBanks& banks)
{
    Bytes file(kFileSize, 0);
    for (std::size_t i = 0; i < kHeaderSize; ++i)
        file[i] = static_cast<std::uint8_t>(0xA0 + i % 16);
    for (int b = 0; b < kBankCount; ++b) {
        const auto bank = static_cast<std::size_t>(b);
        for (std::size_t i = 0; i < kBankHeadSize; ++i)
            file[BankHeadOffset(b) + i] = static_cast<std::uint8_t>(0xB0 + b);
        for (std::size_t p = 0; p < banks[bank].size() && p < static_cast<std::size_t>(kPatchCounts[bank]); ++p) {
            const auto& bytes = banks[bank][p].RawBytes();
            std::copy(bytes.begin(), bytes.end(),
                file.begin() + static_cast<std::ptrdiff_t>(PatchOffset(b, static_cast<int>(p) + 1)));
        }
    }
    return file;
}

Bytes SongFileBytes(std::string_view name)
{
    Bytes file(song_layout::kHeadSize + song_layout::kRecordSize, 0);
    for (std::size_t i = 0; i < song_layout::kHeadSize; ++i)
        file[i] = static_cast<std::uint8_t>(0xC0 + i % 16);
    for (std::size_t i = 0; i < name.size() && i < song_layout::kNameSize; ++i)
        file[song_layout::kHeadSize + i] = static_cast<std::uint8_t>(name[i]);
    // bytes after the name: the recorder keeps other song data there
    for (std::size_t i = song_layout::kHeadSize + song_layout::kNameSize + 1; i < file.size(); ++i)
        file[i] = static_cast<std::uint8_t>('#');
    return file;
}

void WriteFile(const fs::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

namespace {

PatchRecord GuitarPatch(std::string_view name, int preamp, int speaker, int fxType, bool on, int delayMode)
{
    return MakeRecord(name,
        {{12, 0}, {13, 40}, {14, 25}, {15, 60}, // compressor effect
            {16, on ? 1 : 0}, {17, preamp}, {18, 70}, {19, 55}, // preamp
            {20, 50}, {21, 62}, {22, 35}, {23, 80}, {24, 1}, {26, 1}, {27, speaker}, {28, preamp % 3 == 0 ? 0 : 10},
            {29, 85}, {30, 15}, {31, on ? 1 : 0}, {32, 20}, {33, 30}, // noise suppressor
            {34, 1}, {35, fxType}, {36, 30}, {37, 60}, {38, 45}, {39, 70}, // flanger
            {40, 35}, {41, 50}, {42, 99}, {43, 65}, // chorus
            {44, 25}, {45, 75}, {46, 55}, {47, 40}, // phaser
            {48, fxType % 4}, {49, 60}, {50, 90}, // tremolo/pan
            {51, delayMode < 0 ? 0 : 1}, {52, delayMode < 0 ? 0 : delayMode}, {53, 25}, {54, 45}, {55, 320},
            {56, 480}});
}

PatchRecord VocalPatch(std::string_view name, bool on, int delayMode)
{
    const int sw = on ? 1 : 0;
    return MakeRecord(name,
        {{12, 1}, {13, 1}, {14, 45}, {15, 30}, {16, 70}, {17, sw}, {18, 60}, {19, 4}, {20, 80}, {21, 20}, {22, 75},
            {23, 1}, {24, 23}, {25, 18}, {26, 6}, {27, 2}, {28, 24}, {29, 15}, {30, 3}, {31, 26}, {32, 20}, {33, sw},
            {34, 35}, {35, 50}, {36, delayMode < 0 ? 0 : 1}, {37, delayMode < 0 ? 0 : delayMode}, {38, 20}, {39, 40},
            {40, 250}, {41, 375}});
}

PatchRecord MasteringPatch(std::string_view name, bool compressor, bool limiter)
{
    return MakeRecord(name,
        {{12, 2}, {13, compressor ? 1 : 0}, {14, limiter ? 1 : 0}, {15, 26}, {16, 0}, {17, 14}, {18, 48}, {19, 18},
            {20, 20}, {21, 22}, {22, 6}, {23, 4}, {24, 3}, {25, 40}, {26, 30}, {27, 20}, {28, 50}, {29, 40}, {30, 30},
            {31, 80}, {32, 82}, {33, 78}, {34, 22}, {35, 5}, {36, 35}, {37, 80}});
}

constexpr std::array<std::string_view, 16> kGuitarNames
    = {"CLEAN", "CRUNCHY", "BLUESY", "LEADTONE", "JC CHRS", "MATCHBOX", "VO SPARK", "MS STACK", "SLDN LD", "METAL D",
        "TREMBLE", "PHASE 90", "FLANGED", "TAP ECHO", "ROCK&RLL", "DRY AMP"};
constexpr std::array<std::string_view, 10> kVocalNames
    = {"VOX WARM", "VOX AIR", "RAP MIC", "CHOIR", "DOUBLER", "SLAPBACK", "RADIO", "HALL VOX", "DRY VOX", "NARRATE"};
constexpr std::array<std::string_view, 10> kMasteringNames
    = {"MASTER 1", "LOUD", "GENTLE", "POP MIX", "ROCK MIX", "ACOUSTIC", "DANCE", "SPOKEN", "BRIGHT", "WIDE"};

} // namespace

PatchBanks SampleCardBanks()
{
    PatchBanks banks;
    auto& gt = banks[0];
    for (int i = 0; i < kPatchCounts[0]; ++i) {
        const auto n = static_cast<std::size_t>(i);
        gt.push_back(GuitarPatch(
            kGuitarNames[n % kGuitarNames.size()], i % 13, i % 14, i % 5, i % 7 != 6, i % 4 == 3 ? -1 : i % 2));
    }
    auto& mc = banks[1];
    for (int i = 0; i < kPatchCounts[1]; ++i) {
        const auto n = static_cast<std::size_t>(i);
        mc.push_back(VocalPatch(kVocalNames[n % kVocalNames.size()], i % 5 != 4, i % 3 == 2 ? -1 : i % 2));
    }
    auto& ln = banks[2];
    for (int i = 0; i < kPatchCounts[2]; ++i)
        ln.push_back(MasteringPatch(kMasteringNames[static_cast<std::size_t>(i)], i % 3 != 2, i % 2 == 0));
    auto& ex = banks[3];
    for (int i = 0; i < kPatchCounts[3]; ++i) {
        const auto n = static_cast<std::size_t>(i);
        ex.push_back(i % 2 == 0
                ? GuitarPatch(kGuitarNames[(n + 5) % kGuitarNames.size()], 12 - i, i, 4 - i % 5, true, 1)
                : VocalPatch(kVocalNames[(n + 3) % kVocalNames.size()], true, 0));
    }
    auto& mtk = banks[4];
    for (int i = 0; i < kPatchCounts[4]; ++i)
        mtk.push_back(MasteringPatch(kMasteringNames[static_cast<std::size_t>(9 - i)], true, i % 2 == 1));
    return banks;
}

void WriteSampleCard(const fs::path& root)
{
    const fs::path folder = root / "ROLAND" / "BR0";
    fs::create_directories(folder);
    WriteFile(folder / "Effects3.br1", EffectsFileBytes(SampleCardBanks()));
    WriteFile(folder / kSongInfoFileName, SongFileBytes(kSampleSongName));
}

} // namespace sheetlark::sample_card
