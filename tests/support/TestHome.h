// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>

namespace sheetlark::testing {

// Every test program is linked with TestHome.cpp, which before main() points HOME, XDG_CONFIG_HOME,
// XDG_DATA_HOME, XDG_CACHE_HOME, XDG_STATE_HOME and SHEETLARK_SNAPSHOTS at a fresh temporary folder
// of the run (removed when the program ends), so that no test reads or changes the settings or the
// snapshot store of the user who runs it. This is that folder.
const std::filesystem::path& IsolatedHome();

// Whether path lies inside the isolated home: the only place a test may delete a file it did not make.
bool InIsolatedHome(const std::filesystem::path& path);

} // namespace sheetlark::testing
