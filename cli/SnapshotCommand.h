// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "archive/SnapshotRoot.h"
#include "archive/SnapshotStore.h"
#include "cli/ProgramOutput.h"
#include "device/DriveDiscovery.h"

namespace sheetlark {

using SnapshotOutcome = ProgramOutcome;

inline constexpr int kSnapshotOk = 0;
inline constexpr int kSnapshotFailed = 1;
inline constexpr int kSnapshotBadUsage = 2;

// What the command asks of the system: its environment, the drives (to find the card and its label)
// and the store's seams.
struct SnapshotSystem {
    EnvironmentLookup environment;
    DriveServices& drives;
    StoreSeams seams = {};
};

// sheetlark-snapshot [--root DIR] [PATH]
// sheetlark-snapshot --list [--root DIR]
// sheetlark-snapshot log ... (cli/HistoryCommand.h)
// args are the command's arguments without the program name.
SnapshotOutcome RunSnapshotCommand(std::span<const std::string_view> args, SnapshotSystem& system);

// The card a command acts on and the name its snapshots are kept under: PATH as given (a file, or a
// folder holding one), else the first Micro BR card's ROLAND/BR0. error says why there is none.
struct ChosenCard {
    std::string effectsFile;
    std::string name;
    std::string error;
};
ChosenCard ChooseCard(const std::optional<std::string>& path, DriveServices& drives);

} // namespace sheetlark
