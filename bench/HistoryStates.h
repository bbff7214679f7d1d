// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "device/DriveDiscovery.h"
#include "tests/support/Fixtures.h"

namespace sheetlark::bench {

// The states of a card that an owner who snapshots it at every plug-in collects: the sample card,
// then each state differing from the one before in a few patches (a value or two, now and then a
// name, a swap of two patches); GT 003 changes in every fourth. The same count gives the same states.
std::vector<testing::Bytes> GeneratedStates(int count);

// When state `index` was taken: one a day from 2026-01-01 at noon, UTC.
std::chrono::system_clock::time_point StateTime(int index);

// Writes the newest state as the card's ROLAND/BR0/Effects3.br1 below card, and the states as the
// snapshot store keeps that card's, <root>/<key>/<stamp>/ with the effects file, the song file and
// snapshot.info, under the key the programs give the card through drives; returns the key.
std::string WriteStore(const std::vector<testing::Bytes>& states, const std::filesystem::path& root,
    const std::filesystem::path& card, DriveServices& drives);

} // namespace sheetlark::bench
