// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sheets/PatchSheet.h"
#include "tests/support/Fixtures.h"

namespace sheetlark::testing {

using Words = std::vector<std::pair<int, std::int32_t>>;

// record with the given words set on top of what it holds
inline PatchRecord WithWords(PatchRecord record, const Words& words)
{
    for (const auto& [n, value] : words)
        SetWord(record, n, value);
    return record;
}

// The block whose header line begins with header, up to the next empty line or the end.
inline SheetLines BlockStartingWith(const SheetLines& lines, std::string_view header)
{
    auto first = std::find_if(
        lines.begin(), lines.end(), [header](const std::string& line) { return line.starts_with(header); });
    auto last = std::find(first, lines.end(), std::string());
    return SheetLines(first, last);
}

// The first line that begins with label, or "(none)".
inline std::string LineStartingWith(const SheetLines& lines, std::string_view label)
{
    auto found = std::find_if(
        lines.begin(), lines.end(), [label](const std::string& line) { return line.starts_with(label); });
    return found == lines.end() ? "(none)" : *found;
}

} // namespace sheetlark::testing
