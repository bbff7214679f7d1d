// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string_view>

#include "cli/SnapshotCommand.h"

namespace sheetlark {

// sheetlark-snapshot export [--root DIR] FILE.zip
// sheetlark-snapshot import [--root DIR] FILE.zip
// Moves the store's history as one zip (archive/StoreZip.h). args are the arguments after the word.
SnapshotOutcome RunExportCommand(std::span<const std::string_view> args, SnapshotSystem& system);
SnapshotOutcome RunImportCommand(std::span<const std::string_view> args, SnapshotSystem& system);

} // namespace sheetlark
