// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What every fuzz target asserts about one input, shared with the test that replays the inputs kept
// in fuzz/regressions and with the printer's bad-input table. Each check returns the first thing
// wrong, or nothing.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace sheetlark::fuzzing {

// A sheet line or list row must be valid UTF-8 and hold no control character (C0, DEL or C1) and
// no line or paragraph separator: nothing that could end the line or forge another one.
std::optional<std::string> LineProblem(std::string_view line);

// The bytes as an effects file: all 130 sheets and list rows. The file's 108-byte head, which no
// part of the program interprets, supplies the sheets' song name (bytes 0 to 7) and the effects
// file's path (bytes 8 to 107 after a "/", up to a zero byte).
std::optional<std::string> CheckEffectsFile(std::span<const std::uint8_t> file);

// The bytes as a song file: the sheet's header lines. Some inputs are also written beside an
// effects file below scratch and read back through ReadSongInfo, which must agree.
std::optional<std::string> CheckSongFile(std::span<const std::uint8_t> file, const std::filesystem::path& scratch);

// The bytes as a system's drive tree (see DriveTreeText.h), written below scratch and queried through
// LinuxDrives with stand-in volume probes.
std::optional<std::string> CheckDriveTree(std::span<const std::uint8_t> text, const std::filesystem::path& scratch);

// The bytes as two effects files to compare and a text to find in them (one byte n, n bytes of
// text, then the two files, half of the rest each): every patch's comparison and the finder's matches.
std::optional<std::string> CheckComparison(std::span<const std::uint8_t> input);

} // namespace sheetlark::fuzzing
