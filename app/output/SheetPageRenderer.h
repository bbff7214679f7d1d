// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include <QString>

#include "sheets/FileSheets.h"
#include "sheets/SheetPages.h"

class QPagedPaintDevice;

namespace sheetlark {

// Told before each page is painted (done pages, all pages); answers false to stop.
using PageProgress = std::function<bool(int done, int total)>;

// Pages to paint, counted from 1; last 0 means to the end (a print dialog's "all pages").
struct PageRange {
    int first = 1;
    int last = 0;
};

struct RenderOutcome {
    enum class Status { Painted, Cancelled, Failed } status = Status::Painted;
    int pages = 0; // pages painted
};

// One sheet a page (a long sheet goes on over the next), or as many whole sheets as fit, in two
// columns on A4 and Letter paper.
enum class SheetLayout { OneSheetPerPage, Compact };

// The pages PaintSheetPages paints on this device.
std::vector<SheetPage> SheetPagesOn(QPagedPaintDevice& device, const std::vector<FileSheet>& sheets,
    std::string_view effectsFileName, SheetLayout layout = SheetLayout::OneSheetPerPage);

// How many pages PaintSheetPages gives on this device.
int SheetPageCount(QPagedPaintDevice& device, const std::vector<FileSheet>& sheets, std::string_view effectsFileName,
    SheetLayout layout = SheetLayout::OneSheetPerPage);

// Paints the sheets onto a printer, a preview's printer or a PDF writer, one page at a time: a small
// header (the effects file's folder and name, "page N of M") and the sheets in a monospace font sized
// so that the longest sheet (or, in the compact layout, the page's column) and its widest line fit.
// Print, preview and PDF share it, so that all three show the same pages.
RenderOutcome PaintSheetPages(QPagedPaintDevice& device, const std::vector<FileSheet>& sheets,
    std::string_view effectsFileName, const PageProgress& progress = {}, PageRange range = {},
    SheetLayout layout = SheetLayout::OneSheetPerPage);

} // namespace sheetlark
