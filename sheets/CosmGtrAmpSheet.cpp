// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/CosmGtrAmpSheet.h"

#include <array>

#include "sheets/SheetBlocks.h"
#include "sheets/ValueTables.h"
#include "sheets/ValueText.h"

namespace sheetlark {

namespace {

using namespace sheet_blocks;

// Words of a COSM GTR AMP patch, one line per block of the record. Each effect type keeps its
// settings in words of its own; the compressor effect's words lie ahead of the preamp's.
constexpr int kCompressorSustain = 13, kCompressorAttack = 14, kCompressorLevel = 15;
constexpr int kPreampSwitch = 16, kPreampType = 17, kPreampVolume = 18, kPreampBass = 19, kPreampMiddle = 20,
              kPreampTreble = 21, kPreampPresence = 22, kPreampMaster = 23, kPreampBright = 24;
constexpr int kSpeakerSwitch = 26, kSpeakerType = 27, kMicSet = 28, kMicLevel = 29, kDirLevel = 30;
constexpr int kNoiseSuppressorSwitch = 31; // threshold and release follow
constexpr int kFxSwitch = 34, kFxType = 35;
constexpr int kFlangerRate = 36, kFlangerDepth = 37, kFlangerManual = 38, kFlangerResonance = 39;
constexpr int kChorusRate = 40, kChorusDepth = 41, kChorusEffectLevel = 43;
constexpr int kPhaserRate = 44, kPhaserDepth = 45, kPhaserManual = 46, kPhaserResonance = 47;
constexpr int kTremoloPanMode = 48, kTremoloPanRate = 49, kTremoloPanDepth = 50;
constexpr int kDelaySwitch = 51; // mode, feedback, level and the two times follow

// Preamp types as stored in word 17, and effect types as stored in word 35.
constexpr int kPreampMatch = 3, kPreampVoDrive = 4, kPreampBlues = 5, kPreampBgLead = 6;
constexpr int kFxCompressor = 0, kFxChorus = 1, kFxFlanger = 2, kFxPhaser = 3, kFxTremoloPan = 4;

// The MATCH and VO DRV amps have no Middle control, and their Presence turns the other way.
bool IsMatchOrVoDrive(std::int32_t preampType)
{
    return preampType == kPreampMatch || preampType == kPreampVoDrive;
}

// Only the JC-120, CLEAN, CRUNCH, BLUES and BG LEAD amps have a Bright switch.
bool HasBrightSwitch(std::int32_t preampType)
{
    return preampType < kPreampMatch || preampType == kPreampBlues || preampType == kPreampBgLead;
}

std::string PresenceText(const PatchRecord& record)
{
    const std::int32_t presence = record.Word(kPreampPresence);
    const bool reversed = IsMatchOrVoDrive(record.Word(kPreampType)) && presence != 0;
    return (reversed ? "-" : "") + NumberText(presence);
}

void AppendPreampParameters(SheetLines& lines, const PatchRecord& record)
{
    const std::int32_t type = record.Word(kPreampType);
    AppendNumbers(lines, record, {{"  Volume: ", kPreampVolume}, {"  Bass: ", kPreampBass}});
    if (!IsMatchOrVoDrive(type))
        AppendNumbers(lines, record, {{"  Middle: ", kPreampMiddle}});
    AppendNumbers(lines, record, {{"  Treble: ", kPreampTreble}});
    lines.push_back(Line("  Presence: ", PresenceText(record)));
    AppendNumbers(lines, record, {{"  Master: ", kPreampMaster}});
    if (HasBrightSwitch(type))
        lines.push_back(Line("  Bright: ", OnOffText(record.Word(kPreampBright))));
}

std::string MicSetText(std::int32_t micSet)
{
    return micSet == 0 ? "CENTER" : NumberText(micSet) + " cm";
}

SheetLines SpeakerSimulatorLines(const PatchRecord& record)
{
    const std::string type = NameText(record.Word(kSpeakerType), SpeakerTypes);
    return SwitchedBlock(record, "Speaker Sim: ", kSpeakerSwitch, type, [&](SheetLines& lines) {
        lines.push_back(Line("  Mic Set: ", MicSetText(record.Word(kMicSet))));
        AppendNumbers(lines, record, {{"  Mic Level: ", kMicLevel}, {"  Dir Level: ", kDirLevel}});
    });
}

void AppendFxParameters(SheetLines& lines, const PatchRecord& record)
{
    switch (record.Word(kFxType)) {
    case kFxCompressor:
        AppendNumbers(lines, record,
            {{"  Sustain: ", kCompressorSustain}, {"  Attack: ", kCompressorAttack}, {"  Level: ", kCompressorLevel}});
        break;
    case kFxChorus:
        AppendNumbers(lines, record,
            {{"  Rate: ", kChorusRate}, {"  Depth: ", kChorusDepth}, {"  Effect Level: ", kChorusEffectLevel}});
        break;
    case kFxFlanger:
        AppendNumbers(lines, record,
            {{"  Rate: ", kFlangerRate}, {"  Depth: ", kFlangerDepth}, {"  Manual: ", kFlangerManual},
                {"  Resonance: ", kFlangerResonance}});
        break;
    case kFxPhaser:
        AppendNumbers(lines, record,
            {{"  Rate: ", kPhaserRate}, {"  Depth: ", kPhaserDepth}, {"  Manual: ", kPhaserManual},
                {"  Resonance: ", kPhaserResonance}});
        break;
    case kFxTremoloPan:
        lines.push_back(Line("  Mode: ", NameText(record.Word(kTremoloPanMode), TremoloPanModes)));
        AppendNumbers(lines, record, {{"  Rate: ", kTremoloPanRate}, {"  Depth: ", kTremoloPanDepth}});
        break;
    default:
        lines.emplace_back("  Unknown Effect");
        break;
    }
}

SheetLines FxLines(const PatchRecord& record)
{
    const std::string type = NameText(record.Word(kFxType), CosmFxTypes);
    return SwitchedBlock(
        record, "FX: ", kFxSwitch, type, [&](SheetLines& lines) { AppendFxParameters(lines, record); });
}

} // namespace

SheetLines PreampLines(const PatchRecord& record)
{
    const std::string type = NameText(record.Word(kPreampType), PreampTypes);
    return SwitchedBlock(
        record, "Preamp: ", kPreampSwitch, type, [&](SheetLines& lines) { AppendPreampParameters(lines, record); });
}

SheetLines CosmGtrAmpLines(const PatchRecord& record)
{
    std::array blocks {PreampLines(record), SpeakerSimulatorLines(record),
        NoiseSuppressorLines(record, kNoiseSuppressorSwitch), FxLines(record),
        DelayLines(record, {kDelaySwitch, "  Feedback: ", "  Effect Level: ", true})};
    return JoinBlocks(blocks);
}

} // namespace sheetlark
