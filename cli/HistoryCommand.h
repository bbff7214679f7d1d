// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "catalog/StoreHistory.h"
#include "cli/SnapshotCommand.h"

namespace sheetlark {

// sheetlark-snapshot log [--root DIR] [--bank B [--patch N]] [--format text|json] [PATH]
// args are the arguments after "log". Status 0, 1 when the store, the card or a snapshot could not be
// read (what could is still written), 2 for bad usage.
SnapshotOutcome RunLogCommand(std::span<const std::string_view> args, SnapshotSystem& system);

// The log's text: for each state in which a chosen patch changed, newest first, a head line (the
// snapshot's time and card folder, or "Card now"), then each such patch's row, its kind and one line
// per change (a moved patch names where it came from or went to instead); an empty line between two
// states. bank chooses one bank's patches of the history.
std::string HistoryLogText(const StoreHistory& read, std::optional<int> bank = {});

// The log as JSON, {"format": "sheetlark-history", "version": 1, "patches": [...]}, each patch's
// versions newest first; docs/history.schema.json is its contract.
std::string HistoryLogJson(const StoreHistory& read, std::optional<int> bank = {});

} // namespace sheetlark
