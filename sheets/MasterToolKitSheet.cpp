// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/MasterToolKitSheet.h"

#include "sheets/SheetBlocks.h"
#include "sheets/SheetTextLines.h"
#include "sheets/ValueTables.h"
#include "sheets/ValueText.h"

namespace sheetlark {

namespace {

using namespace sheet_blocks;

// Words of a MSTR TOOL KIT patch, one line per block of the record. The compressor's settings are
// stored grouped by kind, each kind in the band order low, middle, high; the sheet shows them grouped
// by band.
constexpr int kCompressorSwitch = 13, kLimiterSwitch = 14;
constexpr int kInputGain = 15, kInputDelayTime = 16, kSplitLowFrequency = 17, kSplitHighFrequency = 18;
constexpr int kLowThreshold = 19, kMidThreshold = 20, kHighThreshold = 21;
constexpr int kLowRatio = 22, kMidRatio = 23, kHighRatio = 24;
constexpr int kLowAttack = 25, kMidAttack = 26, kHighAttack = 27;
constexpr int kLowRelease = 28, kMidRelease = 29, kHighRelease = 30;
constexpr int kLowMixerLevel = 31, kMidMixerLevel = 32, kHighMixerLevel = 33;
constexpr int kLimiterThreshold = 34, kLimiterAttack = 35, kLimiterRelease = 36;
constexpr int kOutputLevel = 37;

// Thresholds and the input gain are stored around 24, mixer levels and the output level around 80.
constexpr std::int32_t kThresholdCentre = 24, kMixerCentre = 80, kOutputCentre = 80;

// The recorder stores 2 to 32 for the low split frequencies it offers, 40 to 60 for the high ones.
constexpr std::int32_t kSplitLowFirst = 0, kSplitLowLast = 32, kSplitHighFirst = 40, kSplitHighLast = 60;
constexpr std::int32_t kRatioLast = 13, kReleaseLast = 100;
static_assert(kSplitLowLast < static_cast<std::int32_t>(kSplitLowFrequencies.size()));
static_assert(kSplitHighLast - kSplitHighFirst < static_cast<std::int32_t>(kSplitHighFrequencies.size()));
static_assert(kRatioLast < static_cast<std::int32_t>(kCompressionRatios.size()));
static_assert(kReleaseLast < static_cast<std::int32_t>(kReleaseTimes.size()));

struct CompressorBand {
    std::string_view thresholdName;
    int thresholdWord;
    std::string_view ratioName;
    int ratioWord;
    std::string_view attackName;
    int attackWord;
    std::string_view releaseName;
    int releaseWord;
};

constexpr CompressorBand kCompressorBands[] = {
    {"Lo Threshold", kLowThreshold, "Lo Ratio", kLowRatio, "Lo Attack", kLowAttack, "Lo Release", kLowRelease},
    {"Mid Threshold", kMidThreshold, "Mid Ratio", kMidRatio, "Mid Attack", kMidAttack, "Mid Release", kMidRelease},
    {"Hi Threshold", kHighThreshold, "Hi Ratio", kHighRatio, "Hi Attack", kHighAttack, "Hi Release", kHighRelease},
};

std::string DecibelText(const PatchRecord& record, int word, std::int32_t centre)
{
    return OffsetText(record.Word(word), centre, " dB");
}

std::string MillisecondsText(const PatchRecord& record, int word)
{
    return NumberText(record.Word(word)) + " ms";
}

// A unit stays after the bracketed form of a value outside its table.
std::string ReleaseText(const PatchRecord& record, int word)
{
    return TableText(record.Word(word), kReleaseTimes, 0, kReleaseLast, 0) + " ms";
}

std::string RatioText(const PatchRecord& record, int word)
{
    return TableText(record.Word(word), kCompressionRatios, 0, kRatioLast, 0);
}

SheetBlock InputBlock(const PatchRecord& record)
{
    const std::int32_t splitLow = record.Word(kSplitLowFrequency);
    const std::int32_t splitHigh = record.Word(kSplitHighFrequency);
    SheetBlock block = PlainBlock("Input");
    AddParameter(block, "Gain", DecibelText(record, kInputGain, kThresholdCentre));
    AddParameter(block, "DelayTime", MillisecondsText(record, kInputDelayTime));
    AddParameter(
        block, "SplitFreq_L", TableText(splitLow, kSplitLowFrequencies, kSplitLowFirst, kSplitLowLast, 0), " Hz");
    AddParameter(block, "SplitFreq_H",
        TableText(splitHigh, kSplitHighFrequencies, kSplitHighFirst, kSplitHighLast, kSplitHighFirst), " kHz");
    return block;
}

void AddBand(SheetBlock& block, const PatchRecord& record, const CompressorBand& band)
{
    AddParameter(block, band.thresholdName, DecibelText(record, band.thresholdWord, kThresholdCentre));
    AddParameter(block, band.ratioName, RatioText(record, band.ratioWord));
    AddParameter(block, band.attackName, MillisecondsText(record, band.attackWord));
    AddParameter(block, band.releaseName, ReleaseText(record, band.releaseWord));
}

SheetBlock CompressorBlock(const PatchRecord& record)
{
    return SwitchedBlock(record, "Compressor", kCompressorSwitch, "On", [&](SheetBlock& block) {
        for (const CompressorBand& band : kCompressorBands)
            AddBand(block, record, band);
    });
}

SheetBlock MixerBlock(const PatchRecord& record)
{
    SheetBlock block = PlainBlock("Mixer");
    AddParameter(block, "Lo Level", DecibelText(record, kLowMixerLevel, kMixerCentre));
    AddParameter(block, "Mid Level", DecibelText(record, kMidMixerLevel, kMixerCentre));
    AddParameter(block, "Hi Level", DecibelText(record, kHighMixerLevel, kMixerCentre));
    return block;
}

SheetBlock LimiterBlock(const PatchRecord& record)
{
    return SwitchedBlock(record, "Limiter", kLimiterSwitch, "On", [&](SheetBlock& block) {
        AddParameter(block, "Threshold", DecibelText(record, kLimiterThreshold, kThresholdCentre));
        AddParameter(block, "Attack", MillisecondsText(record, kLimiterAttack));
        AddParameter(block, "Release", ReleaseText(record, kLimiterRelease));
    });
}

// The output level is shown without a plus sign, unlike the other levels.
SheetBlock OutputBlock(const PatchRecord& record)
{
    SheetBlock block = PlainBlock("Output");
    AddParameter(block, "Level", NumberText(record.Word(kOutputLevel) - kOutputCentre), " dB");
    return block;
}

} // namespace

std::vector<SheetBlock> MasterToolKitBlocks(const PatchRecord& record)
{
    return SheetOf(
        InputBlock(record), CompressorBlock(record), MixerBlock(record), LimiterBlock(record), OutputBlock(record));
}

SheetLines MasterToolKitLines(const PatchRecord& record)
{
    return BodyLines(MasterToolKitBlocks(record));
}

} // namespace sheetlark
