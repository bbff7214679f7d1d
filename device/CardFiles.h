// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sheetlark {

// The recorder's files, in the letter case it writes them, and the folder below a card's mount point
// that holds them.
inline constexpr const char* kEffectsFileName = "Effects3.br1";
inline constexpr const char* kSongInfoFileName = "SONGINF2.BR0";
inline constexpr const char* kCardFolder = "ROLAND/BR0";

// The card folder of the card mounted at mountPoint: "<mount point>/ROLAND/BR0".
std::string CardFolderOf(std::string_view mountPoint);

// The path of name in folder ("" is the working folder): name itself when present, else the first name
// in name order that matches it in another letter case (FAT cards list their names in whatever case
// the writer chose), else nothing.
std::optional<std::string> FindIgnoringCase(const std::string& folder, std::string_view name);

// The effects file in a folder, found as above: "Effects3.br1", else "EFFECTS3.BR1" and the like.
std::optional<std::string> FindEffectsFile(const std::string& folder);

struct EffectsFileLookup {
    std::string file; // as path names it, relative where path is, so that deep folders work
    std::string error; // why there is none, for the user ("no Effects3.br1 in '...'"); paths escaped
};

// The effects file that a PATH of the command-line programs names: a file is taken as it is; in a
// folder, the card folder below it (ROLAND/BR0 in any letter case, so that the card's mount point
// will do) is looked in first, then the folder itself.
EffectsFileLookup EffectsFileOfPath(const std::string& path);

} // namespace sheetlark
