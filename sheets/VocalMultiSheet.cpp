// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/VocalMultiSheet.h"

#include <array>

#include "sheets/SheetBlocks.h"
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
std::string GainLine(std::string_view label, const PatchRecord& record, int word)
{
    return Line(label, GainText(static_cast<std::int16_t>(record.Word(word))));
}

std::string NameLine(
    std::string_view label, const PatchRecord& record, int word, std::span<const std::string_view> names)
{
    return Line(label, NameText(record.Word(word), names));
}

SheetLines CompressorLines(const PatchRecord& record)
{
    return SwitchedBlock(record, "Compressor: ", kCompressorSwitch, "On", [&](SheetLines& lines) {
        AppendNumbers(lines, record,
            {{"  Sustain: ", kCompressorSustain}, {"  Attack: ", kCompressorAttack}, {"  Level: ", kCompressorLevel}});
    });
}

SheetLines EnhancerLines(const PatchRecord& record)
{
    return SwitchedBlock(record, "Enhancer: ", kEnhancerSwitch, "On", [&](SheetLines& lines) {
        AppendNumbers(lines, record, {{"  Sens: ", kEnhancerSens}});
        lines.push_back(NameLine("  Freq: ", record, kEnhancerFrequency, EnhancerFrequencies));
        AppendNumbers(lines, record,
            {{"  MixLevel: ", kEnhancerMixLevel}, {"  LowMixLevel: ", kEnhancerLowMixLevel},
                {"  Level: ", kEnhancerLevel}});
    });
}

SheetLines EqualizerLines(const PatchRecord& record)
{
    // The recorder program writes no blank after this header's colon.
    return SwitchedBlock(record, "4-band Equalizer:", kEqualizerSwitch, "On", [&](SheetLines& lines) {
        lines.push_back(GainLine("  LowGain: ", record, kEqualizerLowGain));
        lines.push_back(GainLine("  LowMidGain: ", record, kEqualizerLowMidGain));
        lines.push_back(NameLine("  LowMidFreq: ", record, kEqualizerLowMidFrequency, EqFrequencies));
        lines.push_back(NameLine("  LowMidQ: ", record, kEqualizerLowMidQ, EqQValues));
        lines.push_back(GainLine("  HiMidGain: ", record, kEqualizerHighMidGain));
        lines.push_back(NameLine("  HiMidFreq: ", record, kEqualizerHighMidFrequency, EqFrequencies));
        lines.push_back(NameLine("  HiMidQ: ", record, kEqualizerHighMidQ, EqQValues));
        lines.push_back(GainLine("  HiGain: ", record, kEqualizerHighGain));
        lines.push_back(GainLine("  Level: ", record, kEqualizerLevel));
    });
}

} // namespace

SheetLines VocalMultiLines(const PatchRecord& record)
{
    std::array blocks {CompressorLines(record), EnhancerLines(record), EqualizerLines(record),
        NoiseSuppressorLines(record, kNoiseSuppressorSwitch),
        DelayLines(record, {kDelaySwitch, "  DelayFeedback: ", "  DelayLevel: ", false})};
    return JoinBlocks(blocks);
}

} // namespace sheetlark
