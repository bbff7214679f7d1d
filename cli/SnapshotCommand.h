// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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
// args are the command's arguments without the program name.
SnapshotOutcome RunSnapshotCommand(std::span<const std::string_view> args, SnapshotSystem& system);

} // namespace sheetlark
