// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace sheetlark::web {

// What the page says about the snapshots and the history it keeps in the browser's storage. Card and
// file names arrive as the browser or a history file gives them and are shown as the sheets show names.

// "2026-12-17 08:49": when a snapshot was taken, in the computer's local time, as the window names it.
std::string TakenText(std::chrono::system_clock::time_point taken);
// "2026-12-17_08-49-12": the name of a snapshot's folder in a history file, in local time, as the
// desktop's snapshot store names it.
std::string StampText(std::chrono::system_clock::time_point taken);
// What a snapshot's sheets name as their folder: "BR0 (snapshot 2026-12-17 08:49)", or the card's
// name when the snapshot does not say which card folder it was taken from.
std::string SnapshotFolderText(std::string_view cardFolder, std::string_view card, std::string_view takenText);

// The message a page command gives, by name; "" for an unknown name. first and second are the
// names, counts and reasons it holds.
std::string HistoryMessage(std::string_view id, std::string_view first, std::string_view second);

} // namespace sheetlark::web
