// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "sheets/FileSheets.h"

namespace sheetlark {

// The selected sheets as a table for spreadsheets (RFC 4180: commas, double quotes where needed,
// CRLF line ends, UTF-8 without a byte order mark). A header row
// "bank,patch,name,algorithm,block,state,parameter,value", then one row per parameter in sheet order;
// a block without parameters has one row with parameter and value empty, a patch of an unknown
// algorithm one row with algorithm empty and the block "ERROR".
std::string SheetsCsvText(const EffectsFileView& file, PatchSelection selection = {});

// One field as RFC 4180 writes it: in double quotes, inner quotes doubled, when it holds a comma, a
// double quote, a line break or a blank at either end; as it is otherwise.
void AppendCsvField(std::string& out, std::string_view field);

} // namespace sheetlark
