// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace sheetlark {

// Looks up an environment variable; nothing when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

// The process environment.
EnvironmentLookup ProcessEnvironment();

struct SnapshotRootResult {
    std::filesystem::path root; // absolute; empty when none could be found
    std::string error;
};

// Where the snapshot store lives: the --root option, else $SHEETLARK_SNAPSHOTS, else
// $XDG_DATA_HOME/sheetlark/snapshots (only an absolute XDG_DATA_HOME counts), else
// $HOME/.local/share/sheetlark/snapshots. Empty values count as unset; relative ones are taken
// against the working folder.
SnapshotRootResult SnapshotRoot(const std::optional<std::string>& rootOption, const EnvironmentLookup& environment);

} // namespace sheetlark
