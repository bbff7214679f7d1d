// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/CosmGtrAmpSheet.h"

#include <array>

#include "sheets/SheetBlocks.h"
#include "sheets/SheetTextLines.h"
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
    std::string text(reversed ? "-" : "");
    text += NumberText(presence);
    return text;
}

void AddPreampParameters(SheetBlock& block, const PatchRecord& record)
{
    const std::int32_t type = record.Word(kPreampType);
    AddNumbers(block, record, {{"Volume", kPreampVolume}, {"Bass", kPreampBass}});
    if (!IsMatchOrVoDrive(type))
        AddNumbers(block, record, {{"Middle", kPreampMiddle}});
    AddNumbers(block, record, {{"Treble", kPreampTreble}});
    AddParameter(block, "Presence", PresenceText(record));
    AddNumbers(block, record, {{"Master", kPreampMaster}});
    if (HasBrightSwitch(type))
        AddParameter(block, "Bright", OnOffText(record.Word(kPreampBright)));
}

std::string MicSetText(std::int32_t micSet)
{
    return micSet == 0 ? "CENTER" : NumberText(micSet) + " cm";
}

SheetBlock SpeakerSimulatorBlock(const PatchRecord& record)
{
    const std::string type = NameText(record.Word(kSpeakerType), kSpeakerTypes);
    return SwitchedBlock(record, "Speaker Sim", kSpeakerSwitch, type, [&](SheetBlock& block) {
        AddParameter(block, "Mic Set", MicSetText(record.Word(kMicSet)));
        AddNumbers(block, record, {{"Mic Level", kMicLevel}, {"Dir Level", kDirLevel}});
    });
}

void AddFxParameters(SheetBlock& block, const PatchRecord& record)
{
    switch (record.Word(kFxType)) {
    case kFxCompressor:
        AddNumbers(block, record,
            {{"Sustain", kCompressorSustain}, {"Attack", kCompressorAttack}, {"Level", kCompressorLevel}});
        break;
    case kFxChorus:
        AddNumbers(
            block, record, {{"Rate", kChorusRate}, {"Depth", kChorusDepth}, {"Effect Level", kChorusEffectLevel}});
        break;
    case kFxFlanger:
        AddNumbers(block, record,
            {{"Rate", kFlangerRate}, {"Depth", kFlangerDepth}, {"Manual", kFlangerManual},
                {"Resonance", kFlangerResonance}});
        break;
    case kFxPhaser:
        AddNumbers(block, record,
            {{"Rate", kPhaserRate}, {"Depth", kPhaserDepth}, {"Manual", kPhaserManual},
                {"Resonance", kPhaserResonance}});
        break;
    case kFxTremoloPan:
        AddParameter(block, "Mode", NameText(record.Word(kTremoloPanMode), kTremoloPanModes));
        AddNumbers(block, record, {{"Rate", kTremoloPanRate}, {"Depth", kTremoloPanDepth}});
        break;
    default:
        // The line names no value: the recorder keeps no settings for a type it does not know.
        block.parameters.push_back({"Unknown Effect", std::nullopt});
        break;
    }
}

SheetBlock FxBlock(const PatchRecord& record)
{
    const std::string type = NameText(record.Word(kFxType), kCosmFxTypes);
    return SwitchedBlock(record, "FX", kFxSwitch, type, [&](SheetBlock& block) { AddFxParameters(block, record); });
}

SheetBlock PreampBlock(const PatchRecord& record)
{
    const std::string type = NameText(record.Word(kPreampType), kPreampTypes);
    return SwitchedBlock(
        record, "Preamp", kPreampSwitch, type, [&](SheetBlock& block) { AddPreampParameters(block, record); });
}

} // namespace

SheetLines PreampLines(const PatchRecord& record)
{
    const SheetBlock block = PreampBlock(record);
    return BodyLines({&block, 1});
}

std::vector<SheetBlock> CosmGtrAmpBlocks(const PatchRecord& record)
{
    return SheetOf(PreampBlock(record), SpeakerSimulatorBlock(record),
        NoiseSuppressorBlock(record, kNoiseSuppressorSwitch), FxBlock(record),
        DelayBlock(record, {kDelaySwitch, "Feedback", "Effect Level", true}));
}

SheetLines CosmGtrAmpLines(const PatchRecord& record)
{
    return BodyLines(CosmGtrAmpBlocks(record));
}

} // namespace sheetlark
