// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/output/SheetPageRenderer.h"

#include <algorithm>
#include <cmath>

#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

#include "sheets/SheetPages.h"

namespace sheetlark {

namespace {

// A sheet is about 40 lines of at most 60 characters; these bounds keep the text readable on paper
// when a sheet is tiny and let a long sheet shrink before it has to go on over a second page.
constexpr qreal kLargestBodyPoints = 12.0;
constexpr qreal kSmallestBodyPoints = 6.0;
constexpr qreal kHeaderPoints = 8.0;
constexpr qreal kMeasurePoints = 10.0;

QFont MonospaceFont(qreal points)
{
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPointSizeF(points);
    return font;
}

struct PageGeometry {
    QFont headerFont;
    QFont bodyFont;
    qreal headerHeight = 0; // the header's line and the gap below its rule
    qreal lineSpacing = 0;
    qreal bodyAscent = 0;
    std::size_t linesPerPage = 1;
};

PageGeometry FitPage(QPagedPaintDevice& device, const SheetsExtent& extent)
{
    PageGeometry geometry;
    geometry.headerFont = MonospaceFont(kHeaderPoints);
    const QFontMetricsF header(geometry.headerFont, &device);
    geometry.headerHeight = header.lineSpacing() * 2;

    const qreal width = device.width();
    const qreal bodyHeight = std::max<qreal>(device.height() - geometry.headerHeight, 1);
    const QFontMetricsF measure(MonospaceFont(kMeasurePoints), &device);
    const qreal widthScale
        = width / (measure.horizontalAdvance(QLatin1Char('M')) * qreal(std::max<std::size_t>(extent.longestLine, 1)));
    const qreal heightScale = bodyHeight / (measure.lineSpacing() * qreal(std::max<std::size_t>(extent.mostLines, 1)));
    const qreal points
        = std::clamp(kMeasurePoints * std::min(widthScale, heightScale), kSmallestBodyPoints, kLargestBodyPoints);

    geometry.bodyFont = MonospaceFont(points);
    const QFontMetricsF body(geometry.bodyFont, &device);
    geometry.lineSpacing = body.lineSpacing();
    geometry.bodyAscent = body.ascent();
    geometry.linesPerPage = static_cast<std::size_t>(std::max(1.0, std::floor(bodyHeight / geometry.lineSpacing)));
    return geometry;
}

void PaintPage(QPainter& painter, const PageGeometry& geometry, const SheetPage& page, qreal width)
{
    painter.setFont(geometry.headerFont);
    const QFontMetricsF header(geometry.headerFont, painter.device());
    const QRectF headerLine(0, 0, width, header.lineSpacing());
    painter.drawText(headerLine, Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(page.header));
    painter.drawText(headerLine, Qt::AlignRight | Qt::AlignVCenter, QString::fromStdString(page.pageNumber));
    const qreal rule = header.lineSpacing() * 1.25;
    painter.drawLine(QPointF(0, rule), QPointF(width, rule));

    painter.setFont(geometry.bodyFont);
    qreal baseline = geometry.headerHeight + geometry.bodyAscent;
    for (const std::string& line : page.lines) {
        painter.drawText(QPointF(0, baseline), QString::fromStdString(line));
        baseline += geometry.lineSpacing;
    }
}

} // namespace

int SheetPageCount(QPagedPaintDevice& device, const std::vector<FileSheet>& sheets, std::string_view effectsFileName)
{
    const PageGeometry geometry = FitPage(device, MeasureSheets(sheets));
    return static_cast<int>(LayOutPages(sheets, effectsFileName, geometry.linesPerPage).size());
}

RenderOutcome PaintSheetPages(QPagedPaintDevice& device, const std::vector<FileSheet>& sheets,
    std::string_view effectsFileName, const PageProgress& progress, PageRange range)
{
    using Status = RenderOutcome::Status;
    const PageGeometry geometry = FitPage(device, MeasureSheets(sheets));
    const std::vector<SheetPage> pages = LayOutPages(sheets, effectsFileName, geometry.linesPerPage);
    const int total = static_cast<int>(pages.size());
    const int first = std::max(range.first, 1);
    const int last = range.last > 0 ? std::min(range.last, total) : total;

    RenderOutcome outcome;
    QPainter painter;
    if (first > last || !painter.begin(&device)) {
        outcome.status = Status::Failed;
        return outcome;
    }
    painter.setPen(Qt::black);
    for (int p = first; p <= last; ++p) {
        if (progress && !progress(p - first, last - first + 1)) {
            painter.end();
            outcome.status = Status::Cancelled;
            return outcome;
        }
        if (p > first && !device.newPage()) {
            painter.end();
            outcome.status = Status::Failed;
            return outcome;
        }
        PaintPage(painter, geometry, pages[static_cast<std::size_t>(p - 1)], device.width());
        ++outcome.pages;
    }
    if (progress)
        progress(last - first + 1, last - first + 1);
    if (!painter.end())
        outcome.status = Status::Failed;
    return outcome;
}

} // namespace sheetlark
