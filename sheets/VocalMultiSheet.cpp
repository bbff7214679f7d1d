#include "sheets/VocalMultiSheet.h"

#include <array>

#include "sheets/SheetBlocks.h"
#include "sheets/ValueTables.h"
#include "sheets/ValueText.h"

namespace sheetlark {

namespace {

using sheet_blocks::AppendNumbers;
using sheet_blocks::IsOn;
using sheet_blocks::Line;
using sheet_blocks::SwitchedBlock;

// Words of a VOCAL MULTI patch.
constexpr int kCompressorSwitch = 13;
constexpr int kCompressorSustain = 14;
constexpr int kCompressorAttack = 15;
constexpr int kCompressorLevel = 16;
constexpr int kEnhancerSwitch = 17;
constexpr int kEnhancerSens = 18;
constexpr int kEnhancerFrequency = 19;
constexpr int kEnhancerMixLevel = 20;
constexpr int kEnhancerLowMixLevel = 21;
constexpr int kEnhancerLevel = 22;
constexpr int kEqualizerSwitch = 23;
constexpr int kEqualizerLowGain = 24;
constexpr int kEqualizerLowMidGain = 25;
constexpr int kEqualizerLowMidFrequency = 26;
constexpr int kEqualizerLowMidQ = 27;
constexpr int kEqualizerHighMidGain = 28;
constexpr int kEqualizerHighMidFrequency = 29;
constexpr int kEqualizerHighMidQ = 30;
constexpr int kEqualizerHighGain = 31;
constexpr int kEqualizerLevel = 32;
constexpr int kNoiseSuppressorSwitch = 33; // threshold and release follow
constexpr int kDelaySwitch = 36;
constexpr int kDelayMode = 37;
constexpr int kDelayFeedback = 38;
constexpr int kDelayLevel = 39;
constexpr int kDelaySingleTime = 40;
constexpr int kDelayTapTime = 41;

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

SheetLines DelayLines(const PatchRecord& record)
{
    const std::int32_t on = record.Word(kDelaySwitch);
    const std::int32_t mode = record.Word(kDelayMode);
    SheetLines lines {Line("Delay: ", SwitchText(on, "Off", SwitchText(mode, "Single", "Tap")))};
    if (IsOn(on)) {
        AppendNumbers(lines, record, {{"  DelayFeedback: ", kDelayFeedback}, {"  DelayLevel: ", kDelayLevel}});
        // Single mode keeps its time in a word of its own; Tap and any other mode use the next one.
        const int timeWord = mode == 0 ? kDelaySingleTime : kDelayTapTime;
        lines.push_back(Line("  Delay Time: ", NumberText(record.Word(timeWord)), " ms"));
    }
    return lines;
}

} // namespace

SheetLines VocalMultiLines(const PatchRecord& record)
{
    std::array blocks {CompressorLines(record), EnhancerLines(record), EqualizerLines(record),
        sheet_blocks::NoiseSuppressorLines(record, kNoiseSuppressorSwitch), DelayLines(record)};
    return sheet_blocks::JoinBlocks(blocks);
}

} // namespace sheetlark
