// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A system's drive tree (mount table, sysfs, label links, udev data) as one text, so that a fuzzer
// can mutate it and the tree can be written below any folder. Records begin on a line of their own:
//
//   file PATH            the lines up to the next record are the file's bytes
//   link PATH -> TARGET  a symbolic link
//   dir PATH             a folder
//   path ABSOLUTE        a path to ask which drive holds it
//
// Text before the first record is proc/self/mountinfo. PATHs are relative to the tree's root.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace sheetlark::fuzzing {

struct DriveTreeQueries {
    std::vector<std::string> paths; // from the "path" records
};

// Writes the tree below root, which must exist and be empty. Nothing is ever written outside root:
// records whose path climbs out or runs through a symbolic link are dropped, and so are links whose
// target could lead out (an absolute target is taken relative to root, except in dev/disk/by-label,
// whose links are only ever examined, never read through).
DriveTreeQueries WriteDriveTree(std::string_view text, const std::filesystem::path& root);

// The text of the tree below root, for seeds.
std::string DriveTreeText(const std::filesystem::path& root);

} // namespace sheetlark::fuzzing
