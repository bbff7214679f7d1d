// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <QString>

#include "app/output/SheetPageRenderer.h"

namespace sheetlark {

// How writing a file ended. A file appears whole or not at all: it is written to a temporary file
// in the target folder, synced and renamed over the target only when everything was written; on
// failure or cancel the temporary file is removed and an existing target keeps its contents.
struct SaveOutcome {
    enum class Status { Saved, Cancelled, Failed } status = Status::Saved;
    QString reason; // in plain words, for Failed: "No space left on device"
};

// Writes bytes as they are (the sheets' UTF-8 text).
SaveOutcome SaveTextFile(const QString& path, std::string_view bytes);

// The pages of the sheets as a PDF whose title is title; A4, or Letter where the locale measures in
// inches.
SaveOutcome SavePdfFile(const QString& path, const QString& title, const std::vector<FileSheet>& sheets,
    std::string_view effectsFileName, const PageProgress& progress = {},
    SheetLayout layout = SheetLayout::OneSheetPerPage);

} // namespace sheetlark
