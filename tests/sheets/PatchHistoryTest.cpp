// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/PatchHistory.h"

#include <functional>

#include <gtest/gtest.h>

#include "tests/sheets/SheetTestHelpers.h"

namespace sheetlark {
namespace {

using namespace std::chrono_literals;
using testing::Bytes;
using testing::EffectsFileBytes;
using testing::MakeRecord;
using testing::SampleCardBanks;
using testing::SetName;
using testing::WithWords;

// Words of a COSM GTR AMP record (sheets/CosmGtrAmpSheet.cpp).
constexpr int kAlgorithmWord = 12;
// Word indexes of a COSM GTR AMP record that the cases edit; kUnshownWord lies where no sheet line
// reads, and kPreampMatch is the preamp type shown as MATCH.
constexpr int kPreampType = 17, kPreampVolume = 18;
constexpr int kNoiseSuppressorSwitch = 31;
constexpr int kDelayMode = 52;
constexpr int kUnshownWord = 100;
constexpr int kPreampMatch = 3;

// Positions are {bank, number} with numbers from 1; bank 0 is shown as GT.
constexpr PatchPosition kGt3 {0, 3};
constexpr PatchPosition kGt4 {0, 4};
constexpr PatchPosition kGt5 {0, 5};

// Turns the 1-based patch number into an index: {0, 3} is banks[0][2].
PatchRecord& At(PatchBanks& banks, PatchPosition position)
{
    return banks[static_cast<std::size_t>(position.bank)][static_cast<std::size_t>(position.number - 1)];
}

// Whole hours after a fixed base time, so states are taken in the order of their hour arguments.
std::chrono::system_clock::time_point Time(int hour)
{
    return std::chrono::system_clock::time_point {} + std::chrono::hours(24 * 365 * 57 + hour);
}

std::vector<std::string> ChangeTexts(const PatchVersion& version)
{
    std::vector<std::string> texts;
    for (const ParameterChange& change : version.changes)
        texts.push_back(ChangeText(change));
    return texts;
}

// Throws rather than returning a bad reference, so a missing slot fails the test with its position
// named.
const SlotHistory& SlotOf(const PatchHistory& history, PatchPosition position)
{
    for (const SlotHistory& slot : history.patchSlots) {
        if (slot.position == position)
            return slot;
    }
    throw std::logic_error("no history of " + PatchPositionText(position));
}

// The history of the sample card followed by the sample card edited by `edit`.
PatchHistory HistoryOfEdit(const std::function<void(PatchBanks&)>& edit, std::optional<PatchPosition> only = {})
{
    // Both states are whole effects files built from the banks, so every slot is compared, not
    // just the edited one; `only` limits which slots the result keeps.
    PatchBanks banks = SampleCardBanks();
    const Bytes before = EffectsFileBytes(banks);
    edit(banks);
    const Bytes after = EffectsFileBytes(banks);
    const HistoryState states[] = {{Time(0), "2026-12-17_08-00-00", before}, {Time(1), "2026-12-17_09-00-00", after}};
    return BuildPatchHistory(states, only);
}

// One edit of the sample card and what GT 003's second version must show; an empty summary leaves
// the summary unchecked.
struct EditCase {
    const char* name;
    std::function<void(PatchBanks&)> edit;
    VersionKind kind; // of GT 003's second version
    // The other slots a move names, empty when the version is no move.
    std::optional<PatchPosition> from;
    std::optional<PatchPosition> to;
    std::vector<std::string> changes;
    std::string summary;
};

void SetWords(PatchBanks& banks, PatchPosition position, const testing::Words& words)
{
    At(banks, position) = WithWords(At(banks, position), words);
}

// Expected texts follow the sample card's GT 003 values, such as Preamp Volume 70 and Delay Time
// 320 ms.
const EditCase kEditCases[] = {
    {"ParameterEditIsAChange",
        [](PatchBanks& b) {
            SetWords(b, kGt3, {{kPreampVolume, 75}});
        },
        VersionKind::Changed, {}, {}, {"Preamp Volume: 70 -> 75"}, "Volume 70 -> 75"},
    {"NameAloneIsARename", [](PatchBanks& b) { SetName(At(b, kGt3), "LEAD"); }, VersionKind::Renamed, {}, {},
        {"Name: BLUESY -> LEAD"}, "Renamed BLUESY -> LEAD"},
    {"NameAndParameterIsAChange",
        [](PatchBanks& b) {
            SetName(At(b, kGt3), "LEAD");
            SetWords(b, kGt3, {{kPreampVolume, 75}});
        },
        VersionKind::Changed, {}, {}, {"Name: BLUESY -> LEAD", "Preamp Volume: 70 -> 75"},
        "Name BLUESY -> LEAD, Volume 70 -> 75"},
    {"DelayModeIsTheBlockStateAndTheTimeFollows",
        [](PatchBanks& b) {
            // One word turns the delay from Single to Tap, and the shown Delay Time changes with
            // it from 320 to 480 ms, giving two changes.
            SetWords(b, kGt3, {{kDelayMode, 1}});
        },
        VersionKind::Changed, {}, {}, {"Delay: Single -> Tap", "Delay Time: 320 ms -> 480 ms"},
        "Delay Single -> Tap, Delay Time 320 ms -> 480 ms"},
    {"BlockSwitchedOffIsOneChange",
        [](PatchBanks& b) {
            SetWords(b, kGt3, {{kNoiseSuppressorSwitch, 0}});
        },
        VersionKind::Changed, {}, {}, {"Noise Suppressor: On -> Off"}, "Noise Suppressor On -> Off"},
    {"TypeWithoutAControlNamesItGone",
        [](PatchBanks& b) {
            // With the MATCH type Presence 35 shows as -35, and the Middle and Bright lines are
            // gone, so their new values read (none).
            SetWords(b, kGt3, {{kPreampType, kPreampMatch}});
        },
        VersionKind::Changed, {}, {},
        {"Preamp: CRUNCH -> MATCH", "Preamp Presence: 35 -> -35", "Preamp Middle: 50 -> (none)",
            "Preamp Bright: On -> (none)"},
        "Preamp CRUNCH -> MATCH, Presence 35 -> -35, Middle 50 -> (none), Bright On -> (none)"},
    {"AnotherAlgorithmIsOneChange",
        [](PatchBanks& b) {
            SetWords(b, kGt3, {{kAlgorithmWord, 1}});
        },
        VersionKind::Changed, {}, {}, {"Algorithm: COSM GTR AMP -> VOCAL MULTI"},
        "Algorithm COSM GTR AMP -> VOCAL MULTI"},
    {"BytesNoLineShowsAreAChangeWithoutLines",
        [](PatchBanks& b) {
            // A word no sheet line shows still makes the version Changed, with an empty change
            // list and a summary saying so.
            SetWords(b, kGt3, {{kUnshownWord, 7}});
        },
        VersionKind::Changed, {}, {}, {}, "Changed in bytes the sheet does not show"},
    {"RecordLeavingForAnotherSlotIsAMove",
        [](PatchBanks& b) {
            // GT 003's record now sits in GT 005, so GT 003's version names GT 005 as where it
            // went.
            At(b, kGt5) = At(b, kGt3);
            At(b, kGt3) = MakeRecord("INIT", {});
        },
        VersionKind::Moved, {}, kGt5, {}, "Moved to GT 005"},
    {"RecordArrivingFromAnotherSlotIsAMove",
        [](PatchBanks& b) {
            // Here GT 003 receives GT 005's record, so the version names GT 005 as from.
            At(b, kGt3) = At(b, kGt5);
            At(b, kGt5) = MakeRecord("INIT", {});
        },
        VersionKind::Moved, kGt5, {}, {}, "Moved from GT 005"},
    {"SwapIsAMoveBothWays", [](PatchBanks& b) { std::swap(At(b, kGt3), At(b, kGt4)); }, VersionKind::Moved, kGt4, kGt4,
        {}, "Swapped with GT 004"},
    // Copying a patch over another leaves the source as it was: nothing left it.
    {"CopyOverIsAChange", [](PatchBanks& b) { At(b, kGt3) = At(b, kGt5); }, VersionKind::Changed, {}, {}, {}, ""},
    // Many slots hold the same empty record: emptying one slot moves nothing.
    {"RecordLikeUnchangedSlotsIsNoMove",
        [](PatchBanks& b) {
            At(b, kGt4) = MakeRecord("INIT", {});
            At(b, kGt5) = MakeRecord("INIT", {});
            // GT 003's new record matches the records now in GT 004 and GT 005, and the version
            // must still be a plain change.
            At(b, kGt3) = MakeRecord("INIT", {});
        },
        VersionKind::Changed, {}, {}, {}, ""},
};

class PatchHistoryEditTest : public ::testing::TestWithParam<EditCase> { };

TEST_P(PatchHistoryEditTest, GivesKindPlaceAndChanges)
{
    const EditCase& edit = GetParam();
    const PatchHistory history = HistoryOfEdit(edit.edit);
    const SlotHistory& slot = SlotOf(history, kGt3);
    // Each case gives GT 003 exactly one version after the first, from state 1, the edited file.
    ASSERT_EQ(slot.versions.size(), 2U);
    EXPECT_EQ(slot.versions[0].kind, VersionKind::First);
    EXPECT_EQ(slot.versions[0].state, 0U);
    const PatchVersion& version = slot.versions[1];
    EXPECT_EQ(version.state, 1U);
    // Comparing kind names makes a failure print words instead of enum numbers.
    EXPECT_EQ(VersionKindName(version.kind), std::string(VersionKindName(edit.kind)));
    EXPECT_EQ(version.from, edit.from);
    EXPECT_EQ(version.to, edit.to);
    // Moves and copies bring a whole other patch: only the cases that name their lines compare them.
    if (!edit.changes.empty() || edit.summary.starts_with("Changed in bytes")) {
        EXPECT_EQ(ChangeTexts(version), edit.changes);
    }
    if (!edit.summary.empty()) {
        EXPECT_EQ(VersionSummary(version), edit.summary);
    }
}

INSTANTIATE_TEST_SUITE_P(Edits, PatchHistoryEditTest, ::testing::ValuesIn(kEditCases),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(PatchHistoryTest, OldestStateGivesEverySlotItsFirstVersion)
{
    // A single state gives every slot of the five banks one First version, from GT 001 to MTK 010.
    const Bytes file = EffectsFileBytes(SampleCardBanks());
    const HistoryState states[] = {{Time(0), "2026-12-17_08-00-00", file}};
    const PatchHistory history = BuildPatchHistory(states);
    ASSERT_EQ(history.patchSlots.size(), static_cast<std::size_t>(effects_layout::kTotalPatches));
    EXPECT_EQ(history.patchSlots.front().position, (PatchPosition {0, 1}));
    EXPECT_EQ(history.patchSlots.back().position, (PatchPosition {4, 10}));
    for (const SlotHistory& slot : history.patchSlots) {
        ASSERT_EQ(slot.versions.size(), 1U);
        EXPECT_EQ(slot.versions[0].kind, VersionKind::First);
        EXPECT_TRUE(slot.versions[0].changes.empty());
        EXPECT_EQ(VersionSummary(slot.versions[0]), "First kept");
    }
    const PatchVersion& gt3 = SlotOf(history, kGt3).versions[0];
    EXPECT_EQ(gt3.name, "BLUESY");
    // The First version keeps the record's bytes, here those of GT 003 at banks[0][2].
    EXPECT_EQ(gt3.record.RawBytes(), SampleCardBanks()[0][2].RawBytes());
}

TEST(PatchHistoryTest, OnlyTheChangedSlotsGetAVersion)
{
    // Every slot but GT 003 keeps its record, so only GT 003 gets a second version.
    const PatchHistory history = HistoryOfEdit([](PatchBanks& b) { SetWords(b, kGt3, {{kPreampVolume, 75}}); });
    for (const SlotHistory& slot : history.patchSlots)
        EXPECT_EQ(slot.versions.size(), slot.position == kGt3 ? 2U : 1U) << PatchPositionText(slot.position);
}

TEST(PatchHistoryTest, MovedPatchIsAMoveOnBothSlots)
{
    const PatchHistory history = HistoryOfEdit([](PatchBanks& b) {
        At(b, kGt5) = At(b, kGt3);
        At(b, kGt3) = MakeRecord("INIT", {});
    });
    // The arriving slot carries the moved record's name and names GT 003 as where it came from.
    const PatchVersion& arrived = SlotOf(history, kGt5).versions.at(1);
    EXPECT_EQ(arrived.kind, VersionKind::Moved);
    EXPECT_EQ(arrived.from, kGt3);
    EXPECT_EQ(arrived.name, "BLUESY");
    EXPECT_EQ(VersionSummary(arrived), "Moved from GT 003");
}

TEST(PatchHistoryTest, SwapNamesTheOtherSlotOnBoth)
{
    // Swapping GT 003 and GT 004 gives each slot the other's name and a version whose from and to
    // both name the other slot.
    const PatchHistory history = HistoryOfEdit([](PatchBanks& b) { std::swap(At(b, kGt3), At(b, kGt4)); });
    const PatchVersion& gt3 = SlotOf(history, kGt3).versions.at(1);
    const PatchVersion& gt4 = SlotOf(history, kGt4).versions.at(1);
    EXPECT_EQ(gt3.name, "LEADTONE");
    EXPECT_EQ(gt4.name, "BLUESY");
    EXPECT_EQ(gt4.kind, VersionKind::Moved);
    EXPECT_EQ(gt4.from, kGt3);
    EXPECT_EQ(gt4.to, kGt3);
    EXPECT_EQ(VersionSummary(gt4), "Swapped with GT 003");
}

TEST(PatchHistoryTest, WrongSizeStateIsSkippedAndTheNextComparesWithTheLastGoodOne)
{
    PatchBanks banks = SampleCardBanks();
    const Bytes first = EffectsFileBytes(banks);
    // 1000 bytes is not the 33418 an effects file holds; the longer copy is one byte over and the
    // last state is empty, so three of the five are skipped.
    const Bytes torn(1000, 0x55);
    SetWords(banks, kGt3, {{kPreampVolume, 75}});
    const Bytes third = EffectsFileBytes(banks);
    Bytes longer = third;
    longer.push_back(0);
    const HistoryState states[] = {
        {Time(0), "a", first}, {Time(1), "b", torn}, {Time(2), "c", third}, {Time(3), "d", longer}, {Time(4), "", {}}};
    // State indexes count skipped states too, so GT 003's change lands on state 2 and is compared
    // with state 0, the last good file.
    const PatchHistory history = BuildPatchHistory(states, kGt3);

    ASSERT_EQ(history.skipped.size(), 3U);
    EXPECT_EQ(history.skipped[0].state, 1U);
    EXPECT_EQ(history.skipped[0].label, "b");
    EXPECT_EQ(history.skipped[0].reason, "holds 1000 bytes; an effects file holds 33418");
    EXPECT_EQ(history.skipped[1].reason, "holds 33419 bytes; an effects file holds 33418");
    EXPECT_EQ(history.skipped[2].reason, "holds 0 bytes; an effects file holds 33418");
    const SlotHistory& slot = SlotOf(history, kGt3);
    ASSERT_EQ(slot.versions.size(), 2U);
    EXPECT_EQ(slot.versions[1].state, 2U);
    EXPECT_EQ(ChangeTexts(slot.versions[1]), (std::vector<std::string> {"Preamp Volume: 70 -> 75"}));
}

TEST(PatchHistoryTest, WrongSizeOldestStateLeavesTheFirstVersionToTheNext)
{
    const Bytes file = EffectsFileBytes(SampleCardBanks());
    // The 10-byte oldest state is skipped, so the First version comes from state 1.
    const HistoryState states[] = {{Time(0), "a", Bytes(10)}, {Time(1), "b", file}};
    const PatchHistory history = BuildPatchHistory(states, kGt3);
    ASSERT_EQ(history.patchSlots.size(), 1U);
    ASSERT_EQ(history.patchSlots[0].versions.size(), 1U);
    EXPECT_EQ(history.patchSlots[0].versions[0].kind, VersionKind::First);
    EXPECT_EQ(history.patchSlots[0].versions[0].state, 1U);
}

TEST(PatchHistoryTest, UnreadStateIsSkippedWithTheCallersReason)
{
    PatchHistoryBuilder builder(kGt3);
    // Skip records the state with the caller's reason; it still counts in states, and the slot is
    // left with no version.
    builder.Skip({Time(0), "a", {}}, "cannot read 'a/Effects3.br1': Permission denied");
    const PatchHistory history = std::move(builder).Finish();
    ASSERT_EQ(history.states.size(), 1U);
    ASSERT_EQ(history.skipped.size(), 1U);
    EXPECT_EQ(history.skipped[0].reason, "cannot read 'a/Effects3.br1': Permission denied");
    EXPECT_TRUE(history.patchSlots[0].versions.empty());
}

TEST(PatchHistoryTest, FilterKeepsOneSlotAndStillSeesItsMove)
{
    // With only GT 004 kept, GT 003's record is still read, so the version names GT 003 as where
    // its record came from.
    const PatchHistory history = HistoryOfEdit([](PatchBanks& b) { std::swap(At(b, kGt3), At(b, kGt4)); }, kGt4);
    ASSERT_EQ(history.patchSlots.size(), 1U);
    EXPECT_EQ(history.patchSlots[0].position, kGt4);
    ASSERT_EQ(history.patchSlots[0].versions.size(), 2U);
    EXPECT_EQ(history.patchSlots[0].versions[1].from, kGt3);
}

TEST(PatchHistoryTest, PositionOutsideTheBanksChoosesNoSlot)
{
    const Bytes file = EffectsFileBytes(SampleCardBanks());
    const HistoryState states[] = {{Time(0), "a", file}};
    // Number 21 is past bank 1's last patch, bank 5 is past the five banks, and number 0 comes
    // before the first, since numbers start at 1.
    EXPECT_TRUE(BuildPatchHistory(states, PatchPosition {1, 21}).patchSlots.empty());
    EXPECT_TRUE(BuildPatchHistory(states, PatchPosition {5, 1}).patchSlots.empty());
    EXPECT_TRUE(BuildPatchHistory(states, PatchPosition {0, 0}).patchSlots.empty());
}

// The caller may free a state's bytes once Add returns: each state is read then and never again.
TEST(PatchHistoryTest, StateBytesAreReadOnlyDuringAdd)
{
    PatchBanks banks = SampleCardBanks();
    PatchHistoryBuilder builder;
    for (int volume = 70; volume < 73; ++volume) {
        SetWords(banks, kGt3, {{kPreampVolume, volume}});
        // Each state's bytes live in their own heap block, overwritten with 0xEE and freed right
        // after Add, so any later read would not find the file.
        auto bytes = std::make_unique<Bytes>(EffectsFileBytes(banks));
        builder.Add({Time(volume), "s" + std::to_string(volume), *bytes});
        std::fill(bytes->begin(), bytes->end(), 0xEE);
        bytes.reset();
    }
    const PatchHistory history = std::move(builder).Finish();
    ASSERT_EQ(history.states.size(), 3U);
    // Kept states hold no bytes but keep their labels and times.
    for (const HistoryState& state : history.states)
        EXPECT_TRUE(state.bytes.empty());
    EXPECT_EQ(history.states[2].label, "s72");
    EXPECT_EQ(history.states[2].taken, Time(72));
    const SlotHistory& slot = SlotOf(history, kGt3);
    ASSERT_EQ(slot.versions.size(), 3U);
    // Volumes 70, 71 and 72 give GT 003 a First version and two changes, the last from 71 to 72,
    // while GT 004 never changes.
    EXPECT_EQ(ChangeTexts(slot.versions[2]), (std::vector<std::string> {"Preamp Volume: 71 -> 72"}));
    EXPECT_EQ(SlotOf(history, kGt4).versions.size(), 1U);
}

TEST(PatchHistoryTest, NoStateGivesSlotsWithoutVersions)
{
    // Without states every slot is still listed, each with no version.
    const PatchHistory history = BuildPatchHistory({});
    EXPECT_EQ(history.patchSlots.size(), static_cast<std::size_t>(effects_layout::kTotalPatches));
    EXPECT_TRUE(history.states.empty());
    for (const SlotHistory& slot : history.patchSlots)
        EXPECT_TRUE(slot.versions.empty());
}

struct TextCase {
    const char* name;
    ParameterChange change;
    std::string text;
    std::string summary;
};

// A parameter named after its block plus a space drops the block from the text, one that only
// begins with the block name keeps it; summaries leave the block out of parameter changes, and a
// missing value reads (none).
const TextCase kTextCases[] = {
    {"Parameter", {"Preamp", "Gain", "40", "55"}, "Preamp Gain: 40 -> 55", "Gain 40 -> 55"},
    {"Name", {std::nullopt, "Name", "CLEAN", "LEAD"}, "Name: CLEAN -> LEAD", "Name CLEAN -> LEAD"},
    {"BlockState", {"Delay", std::nullopt, "Single", "Tap"}, "Delay: Single -> Tap", "Delay Single -> Tap"},
    {"ParameterNamedAfterItsBlock", {"Delay", "Delay Time", "320 ms", "400 ms"}, "Delay Time: 320 ms -> 400 ms",
        "Delay Time 320 ms -> 400 ms"},
    {"NameThatOnlyBeginsLikeTheBlock", {"Delay", "DelayLevel", "40", "45"}, "Delay DelayLevel: 40 -> 45",
        "DelayLevel 40 -> 45"},
    {"LineGone", {"Preamp", "Middle", "50", std::nullopt}, "Preamp Middle: 50 -> (none)", "Middle 50 -> (none)"},
    {"LineNew", {"Preamp", "Middle", std::nullopt, "50"}, "Preamp Middle: (none) -> 50", "Middle (none) -> 50"},
};

class ChangeTextTest : public ::testing::TestWithParam<TextCase> { };

TEST_P(ChangeTextTest, WordsTheChange)
{
    EXPECT_EQ(ChangeText(GetParam().change), GetParam().text);
    // Each single change is also summarized alone, as the one item of ChangesSummary.
    EXPECT_EQ(ChangesSummary({GetParam().change}), GetParam().summary);
}

INSTANTIATE_TEST_SUITE_P(Changes, ChangeTextTest, ::testing::ValuesIn(kTextCases),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(PatchHistoryTest, SummaryOfManyChangesIsOneLine)
{
    const std::vector<ParameterChange> changes
        = {{"Preamp", "Gain", "40", "55"}, {"Delay", "Delay Time", "320 ms", "400 ms"}};
    // Summaries join with a comma and space, and no change gives an empty summary.
    EXPECT_EQ(ChangesSummary(changes), "Gain 40 -> 55, Delay Time 320 ms -> 400 ms");
    EXPECT_EQ(ChangesSummary({}), "");
}

TEST(PatchHistoryTest, VersionSummaryOfAMoveBothWaysNamesBothSlots)
{
    PatchVersion version;
    version.kind = VersionKind::Moved;
    version.from = PatchPosition {0, 4};
    version.to = PatchPosition {4, 10};
    // A move whose from and to name different slots names both, the from slot first.
    EXPECT_EQ(VersionSummary(version), "Moved from GT 004, the patch before to MTK 010");
}

TEST(PatchHistoryTest, KindNamesAreTheJsonWords)
{
    // These are the words the kinds are written as in JSON.
    EXPECT_STREQ(VersionKindName(VersionKind::First), "first");
    EXPECT_STREQ(VersionKindName(VersionKind::Changed), "changed");
    EXPECT_STREQ(VersionKindName(VersionKind::Renamed), "renamed");
    EXPECT_STREQ(VersionKindName(VersionKind::Moved), "moved");
}

TEST(PatchHistoryTest, SheetChangesOfTheSameSheetIsEmpty)
{
    const PatchRecord record = SampleCardBanks()[1][0];
    const StructuredSheet sheet = PatchSheetData(SheetContext {1, 1, {}, "/a/BR0/Effects3.br1"}, record);
    const StructuredSheet elsewhere = PatchSheetData(SheetContext {1, 1, {}, "/b/BR1/Effects3.br1"}, record);
    // The two sheets differ only in the file path, which gives no change.
    EXPECT_TRUE(SheetChanges(sheet, elsewhere).empty());
}

} // namespace
} // namespace sheetlark
