// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "device/EffectsFile.h"
#include "sheets/EffectsDocument.h"
#include "sheets/StructuredSheet.h"

namespace sheetlark {

// One state of a card's effects file: when it was seen, what to call it and its bytes. The desktop
// hands the snapshots of one card, the web page the states kept in the browser; the card as it is now
// may come last, with an empty label.
struct HistoryState {
    std::chrono::system_clock::time_point taken {};
    std::string label; // the snapshot's folder name ("2026-12-17_08-49-12"); empty for the card now
    std::span<const std::uint8_t> bytes; // the whole effects file; only read during Add
};

enum class VersionKind {
    First, // the oldest state that holds the slot
    Changed,
    Renamed, // only the name differs from the version before
    Moved, // the record that left the slot, or arrived in it, is byte for byte in another slot
};

// "first", "changed", "renamed", "moved": the words of the JSON and of the log.
const char* VersionKindName(VersionKind kind);

// A patch slot as its list names it: "GT 004", "MTK 010".
std::string PatchPositionText(PatchPosition position);

// One difference between a version and the one before, in the sheet's own words and units.
// A block switched on or off, or present on one side only, is one change of its state: the parameters
// it shows or hides with it are not listed one by one. A line of a name alone ("Unknown Effect") says
// what the block's state says and is no change of its own.
struct ParameterChange {
    std::optional<std::string> block; // "Preamp"; none for the patch's name and algorithm
    std::optional<std::string> parameter; // "Gain", "Name"; none for a block's state ("On", "Tap")
    std::optional<std::string> oldText; // none where the version before had no such line
    std::optional<std::string> newText; // none where this version has no such line
};

// "Preamp Gain: 40 -> 55", "Name: CLEAN -> LEAD", "Delay: Single -> Tap"; a parameter whose name
// begins with its block's keeps its own name alone ("Delay Time: 320 ms -> 400 ms"), and a missing
// text reads "(none)" ("Preamp Middle: 50 -> (none)").
std::string ChangeText(const ParameterChange& change);

// The differences between two sheets of one slot, parameter by parameter, in sheet order: the name
// first, then the algorithm, then each block's state and parameters. Empty when they show the same.
// Song and Folder say where a file lies, not what the patch is: they are never compared. Two sheets
// of different algorithms differ in their algorithm alone (their blocks are not the same controls).
// The history, the compare window's summary and the page all word a change through this.
std::vector<ParameterChange> SheetChanges(const StructuredSheet& before, const StructuredSheet& after);

// The changes on one line, without blocks: "Gain 40 -> 55, Delay Time 320 ms -> 400 ms"; a block's
// state is named by its block ("Delay Single -> Tap"). Empty for no change.
std::string ChangesSummary(const std::vector<ParameterChange>& changes);

struct PatchVersion {
    std::size_t state = 0; // index of the state in the order they were added
    VersionKind kind = VersionKind::First;
    std::string name; // the patch's name in this version, UTF-8 as the list row shows it
    std::optional<PatchPosition> from; // moved: the slot the record came from
    std::optional<PatchPosition> to; // moved: the slot the earlier record went to
    std::vector<ParameterChange> changes; // empty for First
    PatchRecord record; // the slot's 256 bytes in this state, to show the version's sheet
};

// One line for a list of versions: "Gain 40 -> 55, Delay Time 320 ms -> 400 ms", "Moved from GT 004",
// "First kept". The window's History and the page's show exactly this text. Also "Renamed CLEAN ->
// LEAD", "Moved to GT 004", "Swapped with GT 004", and "Changed in bytes the sheet does not show"
// for a record whose every line stayed the same.
std::string VersionSummary(const PatchVersion& version);

struct SlotHistory {
    PatchPosition position;
    std::vector<PatchVersion> versions; // oldest first
};

struct SkippedState {
    std::size_t state = 0;
    std::string label;
    std::string reason; // "holds 1000 bytes; an effects file holds 33418", or why it could not be read
};

struct PatchHistory {
    std::vector<HistoryState> states; // labels and times only: the bytes are not kept
    std::vector<SlotHistory> patchSlots; // the chosen slots, in bank order (not "slots": Qt defines that word)
    std::vector<SkippedState> skipped;
};

// Builds the history in one pass: states are added oldest first and each state's bytes are read once,
// during Add, so that a caller can read one snapshot at a time and memory does not grow with them.
// The builder keeps one state's bytes (the last one that counted) and the versions; a sheet is built
// only for a chosen slot whose 256 bytes differ from the state before.
class PatchHistoryBuilder {
public:
    // Every slot of the file, or only the one named (a position outside the banks chooses none).
    explicit PatchHistoryBuilder(std::optional<PatchPosition> only = {});
    // A state whose bytes are not an effects file's 33418 is skipped with the reason.
    void Add(const HistoryState& state);
    // A state the caller could not read (its bytes are ignored), skipped with the caller's reason.
    void Skip(const HistoryState& state, std::string reason);
    PatchHistory Finish() &&;

private:
    std::size_t Record(const HistoryState& state);
    void AddVersions(std::size_t state, std::span<const std::uint8_t> bytes);

    PatchHistory history_;
    std::vector<std::uint8_t> previous_; // the last state that counted; empty before the first
};

// The history of states given oldest first.
PatchHistory BuildPatchHistory(std::span<const HistoryState> states, std::optional<PatchPosition> only = {});

} // namespace sheetlark
