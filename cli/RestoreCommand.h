// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string_view>

#include "archive/CardRestore.h"
#include "cli/SnapshotCommand.h"

namespace sheetlark {

// sheetlark-snapshot restore [--root DIR] SNAPSHOT PATH
// Puts the snapshot's effects file back on the card that PATH names (CardRestore.h), without asking:
// a script's tool. args are the arguments after "restore"; seams stand in for the card's writes.
SnapshotOutcome RunRestoreCommand(
    std::span<const std::string_view> args, SnapshotSystem& system, const RestoreSeams& seams = {});

} // namespace sheetlark
