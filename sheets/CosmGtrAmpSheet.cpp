#include "sheets/CosmGtrAmpSheet.h"

#include <array>

#include "sheets/SheetBlocks.h"
#include "sheets/ValueTables.h"
#include "sheets/ValueText.h"

namespace sheetlark {

namespace {

using sheet_blocks::AppendNumbers;
using sheet_blocks::IsOn;
using sheet_blocks::Line;
using sheet_blocks::OnOffText;
using sheet_blocks::SwitchedBlock;

// Words of a COSM GTR AMP patch. Each effect type keeps its settings in words of its own; the
// compressor effect's words lie ahead of the preamp's.
constexpr int kCompressorSustain = 13;
constexpr int kCompressorAttack = 14;
constexpr int kCompressorLevel = 15;
constexpr int kPreampSwitch = 16;
constexpr int kPreampType = 17;
constexpr int kPreampVolume = 18;
constexpr int kPreampBass = 19;
constexpr int kPreampMiddle = 20;
constexpr int kPreampTreble = 21;
constexpr int kPreampPresence = 22;
constexpr int kPreampMaster = 23;
constexpr int kPreampBright = 24;
constexpr int kSpeakerSwitch = 26;
constexpr int kSpeakerType = 27;
constexpr int kMicSet = 28;
constexpr int kMicLevel = 29;
constexpr int kDirLevel = 30;
constexpr int kNoiseSuppressorSwitch = 31; // threshold and release follow
constexpr int kFxSwitch = 34;
constexpr int kFxType = 35;
constexpr int kFlangerRate = 36;
constexpr int kFlangerDepth = 37;
constexpr int kFlangerManual = 38;
constexpr int kFlangerResonance = 39;
constexpr int kChorusRate = 40;
constexpr int kChorusDepth = 41;
constexpr int kChorusEffectLevel = 43;
constexpr int kPhaserRate = 44;
constexpr int kPhaserDepth = 45;
constexpr int kPhaserManual = 46;
constexpr int kPhaserResonance = 47;
constexpr int kTremoloPanMode = 48;
constexpr int kTremoloPanRate = 49;
constexpr int kTremoloPanDepth = 50;
constexpr int kDelaySwitch = 51;
constexpr int kDelayMode = 52;
constexpr int kDelayFeedback = 53;
constexpr int kDelayEffectLevel = 54;
constexpr int kDelaySingleTime = 55;
constexpr int kDelayTapTime = 56;

// Preamp types as stored in word 17.
constexpr int kPreampMatch = 3;
constexpr int kPreampVoDrive = 4;
constexpr int kPreampBlues = 5;
constexpr int kPreampBgLead = 6;

// Effect types as stored in word 35.
constexpr int kFxCompressor = 0;
constexpr int kFxChorus = 1;
constexpr int kFxFlanger = 2;
constexpr int kFxPhaser = 3;
constexpr int kFxTremoloPan = 4;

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

SheetLines DelayLines(const PatchRecord& record)
{
    const std::int32_t on = record.Word(kDelaySwitch);
    const std::int32_t mode = record.Word(kDelayMode);
    SheetLines lines {Line("Delay: ", SwitchText(on, "Off", SwitchText(mode, "Single", "Tap")))};
    if (IsOn(on)) {
        // Single mode keeps its time in a word of its own; Tap and any other mode use the next one.
        const int timeWord = mode == 0 ? kDelaySingleTime : kDelayTapTime;
        lines.push_back(Line("  Delay Time: ", NumberText(record.Word(timeWord)), " ms"));
        AppendNumbers(lines, record, {{"  Feedback: ", kDelayFeedback}, {"  Effect Level: ", kDelayEffectLevel}});
    }
    return lines;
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
        sheet_blocks::NoiseSuppressorLines(record, kNoiseSuppressorSwitch), FxLines(record), DelayLines(record)};
    return sheet_blocks::JoinBlocks(blocks);
}

} // namespace sheetlark
