// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "sheets/FileSheets.h"

namespace sheetlark {

// A document the sheets can be written as. The printer's --format takes the id, and the window's and
// the web page's Save Sheets As offer the label with the extension, in the order of OutputFormats().
struct OutputFormat {
    std::string_view id; // "json"
    std::string_view label; // "JSON"
    std::string_view extension; // ".json"
    std::string_view mediaType; // "application/json", for a download
    std::string (*write)(const EffectsFileView&, PatchSelection);
};

// Every format, the plain-text sheets first: a new format is one entry here.
std::span<const OutputFormat> OutputFormats();

// The format of an id, or nullptr for none.
const OutputFormat* OutputFormatOf(std::string_view id);

} // namespace sheetlark
