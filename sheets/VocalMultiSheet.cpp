// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/VocalMultiSheet.h"

#include <span>

#include "sheets/SheetBlocks.h"
#include "sheets/SheetTextLines.h"
#include "sheets/ValueTables.h"
#include "sheets/ValueText.h"

namespace sheetlark {

namespace {

using namespace sheet_blocks;

// Words of a VOCAL MULTI patch, one line per block of the record.
constexpr int kCompressorSwitch = 13, kCompressorSustain = 14, kCompressorAttack = 15, kCompressorLevel = 16;
constexpr int kEnhancerSwitch = 17, kEnhancerSens = 18, kEnhancerFrequency = 19, kEnhancerMixLevel = 20,
              kEnhancerLowMixLevel = 21, kEnhancerLevel = 22;
constexpr int kEqualizerSwitch = 23, kEqualizerLowGain = 24, kEqualizerLowMidGain = 25, kEqualizerLowMidFrequency = 26,
              kEqualizerLowMidQ = 27, kEqualizerHighMidGain = 28, kEqualizerHighMidFrequency = 29,
              kEqualizerHighMidQ = 30, kEqualizerHighGain = 31, kEqualizerLevel = 32;
constexpr int kNoiseSuppressorSwitch = 33; // threshold and release follow
constexpr int kDelaySwitch = 36; // mode, feedback, level and the two times follow

// Equaliser gains are stored around 20, which is 0 dB.
void AddGain(SheetBlock& block, std::string_view name, const PatchRecord& record, int word)
{
    AddParameter(block, name, GainText(static_cast<std::int16_t>(record.Word(word))));
}

void AddName(SheetBlock& block, std::string_view name, const PatchRecord& record, int word,
    std::span<const std::string_view> names)
{
    AddParameter(block, name, NameText(record.Word(word), names));
}

SheetBlock CompressorBlock(const PatchRecord& record)
{
    return SwitchedBlock(record, "Compressor", kCompressorSwitch, "On", [&](SheetBlock& block) {
        AddNumbers(block, record,
            {{"Sustain", kCompressorSustain}, {"Attack", kCompressorAttack}, {"Level", kCompressorLevel}});
    });
}

SheetBlock EnhancerBlock(const PatchRecord& record)
{
    return SwitchedBlock(record, "Enhancer", kEnhancerSwitch, "On", [&](SheetBlock& block) {
        AddNumbers(block, record, {{"Sens", kEnhancerSens}});
        AddName(block, "Freq", record, kEnhancerFrequency, kEnhancerFrequencies);
        AddNumbers(block, record,
            {{"MixLevel", kEnhancerMixLevel}, {"LowMixLevel", kEnhancerLowMixLevel}, {"Level", kEnhancerLevel}});
    });
}

SheetBlock EqualizerBlock(const PatchRecord& record)
{
    SheetBlock equalizer = SwitchedBlock(record, "4-band Equalizer", kEqualizerSwitch, "On", [&](SheetBlock& block) {
        AddGain(block, "LowGain", record, kEqualizerLowGain);
        AddGain(block, "LowMidGain", record, kEqualizerLowMidGain);
        AddName(block, "LowMidFreq", record, kEqualizerLowMidFrequency, kEqFrequencies);
        AddName(block, "LowMidQ", record, kEqualizerLowMidQ, kEqQValues);
        AddGain(block, "HiMidGain", record, kEqualizerHighMidGain);
        AddName(block, "HiMidFreq", record, kEqualizerHighMidFrequency, kEqFrequencies);
        AddName(block, "HiMidQ", record, kEqualizerHighMidQ, kEqQValues);
        AddGain(block, "HiGain", record, kEqualizerHighGain);
        AddGain(block, "Level", record, kEqualizerLevel);
    });
    // The recorder program writes no blank after this heading's colon.
    equalizer.blankBeforeState = false;
    return equalizer;
}

} // namespace

std::vector<SheetBlock> VocalMultiBlocks(const PatchRecord& record)
{
    return SheetOf(CompressorBlock(record), EnhancerBlock(record), EqualizerBlock(record),
        NoiseSuppressorBlock(record, kNoiseSuppressorSwitch),
        DelayBlock(record, {kDelaySwitch, "DelayFeedback", "DelayLevel", false}));
}

SheetLines VocalMultiLines(const PatchRecord& record)
{
    return BodyLines(VocalMultiBlocks(record));
}

} // namespace sheetlark
