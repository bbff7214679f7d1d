// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/output/SheetPageRenderer.h"

#include <algorithm>
#include <cmath>

#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPen>

#include "sheets/SheetPages.h"

namespace sheetlark {

namespace {

// A sheet is about 40 lines of at most 60 characters; these bounds keep the text readable on paper
// when a sheet is tiny and let a long sheet shrink before it has to go on over a second page.
constexpr qreal kLargestBodyPoints = 12.0;
constexpr qreal kSmallestBodyPoints = 6.0;
constexpr qreal kHeaderPoints = 8.0;
constexpr qreal kMeasurePoints = 10.0;
// Between two columns of a compact page, in widths of a character.
constexpr qreal kColumnGapCharacters = 3.0;
// A compact column shows at least this many lines of a sheet's size, so that the font need not grow
// to fill a column with a single sheet.
constexpr std::size_t kCompactSheetsPerColumn = 2;

QFont MonospaceFont(qreal points)
{
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPointSizeF(points);
    return font;
}

struct PageGeometry {
    std::size_t columns = 1;
    qreal columnPitch = 0; // from the left edge of one column to the next
    qreal columnWidth = 0; // the column's text, without the gap to the next
    QFont headerFont;
    QFont bodyFont;
    qreal headerHeight = 0; // the header's line and the gap below its rule
    qreal lineSpacing = 0;
    qreal bodyAscent = 0;
    std::size_t linesPerPage = 1;
};

bool IsA4OrLetter(const QPagedPaintDevice& device)
{
    const QPageSize::PageSizeId paper = device.pageLayout().pageSize().id();
    return paper == QPageSize::A4 || paper == QPageSize::Letter;
}

PageGeometry FitPage(QPagedPaintDevice& device, const SheetsExtent& extent, SheetLayout layout)
{
    PageGeometry geometry;
    const bool compact = layout == SheetLayout::Compact;
    geometry.columns = compact && IsA4OrLetter(device) ? 2 : 1;
    geometry.headerFont = MonospaceFont(kHeaderPoints);
    const QFontMetricsF header(geometry.headerFont, &device);
    geometry.headerHeight = header.lineSpacing() * 2;

    const QFontMetricsF measure(MonospaceFont(kMeasurePoints), &device);
    const qreal measuredAdvance = measure.horizontalAdvance(QLatin1Char('M'));
    const qreal gaps = qreal(geometry.columns - 1) * kColumnGapCharacters;
    const qreal bodyHeight = std::max<qreal>(device.height() - geometry.headerHeight, 1);
    const std::size_t sheetLines = std::max<std::size_t>(extent.mostLines, 1);
    // A column fits the widest line; on a compact page it also fits two of the longest sheets.
    const qreal linesToFit = qreal(compact ? sheetLines * kCompactSheetsPerColumn + 1 : sheetLines);
    const qreal longestLine = qreal(std::max<std::size_t>(extent.longestLine, 1));
    qreal widthScale = qreal(device.width()) / (measuredAdvance * (longestLine * qreal(geometry.columns) + gaps));
    // Two columns of lines too long for them even in the smallest type (a long folder name) would
    // run into each other: such sheets take the whole width.
    if (geometry.columns > 1 && kMeasurePoints * widthScale < kSmallestBodyPoints) {
        geometry.columns = 1;
        widthScale = qreal(device.width()) / (measuredAdvance * longestLine);
    }
    const qreal heightScale = bodyHeight / (measure.lineSpacing() * linesToFit);
    const qreal points
        = std::clamp(kMeasurePoints * std::min(widthScale, heightScale), kSmallestBodyPoints, kLargestBodyPoints);

    geometry.bodyFont = MonospaceFont(points);
    const QFontMetricsF body(geometry.bodyFont, &device);
    geometry.lineSpacing = body.lineSpacing();
    geometry.bodyAscent = body.ascent();
    geometry.linesPerPage = static_cast<std::size_t>(std::max(1.0, std::floor(bodyHeight / geometry.lineSpacing)));
    const qreal gap = body.horizontalAdvance(QLatin1Char('M')) * kColumnGapCharacters;
    geometry.columnPitch = (qreal(device.width()) + gap) / qreal(geometry.columns);
    geometry.columnWidth = geometry.columnPitch - gap;
    return geometry;
}

std::vector<SheetPage> LayOut(const PageGeometry& geometry, const std::vector<FileSheet>& sheets,
    std::string_view effectsFileName, SheetLayout layout)
{
    if (layout == SheetLayout::Compact)
        return LayOutCompactPages(sheets, effectsFileName, geometry.linesPerPage, geometry.columns);
    return LayOutPages(sheets, effectsFileName, geometry.linesPerPage);
}

void PaintLines(QPainter& painter, const PageGeometry& geometry, const std::vector<std::string>& lines, qreal left)
{
    qreal baseline = geometry.headerHeight + geometry.bodyAscent;
    for (const std::string& line : lines) {
        painter.drawText(QPointF(left, baseline), QString::fromStdString(line));
        baseline += geometry.lineSpacing;
    }
}

// A thin rule through the blank line between two sheets of a column, so that each sheet's "Patch:"
// line stands apart from the sheet above it.
void PaintPartings(
    QPainter& painter, const PageGeometry& geometry, const std::vector<std::size_t>& partings, qreal left)
{
    painter.save();
    painter.setPen(QPen(Qt::darkGray, 0));
    for (const std::size_t line : partings) {
        const qreal middle = geometry.headerHeight + (qreal(line) + 0.5) * geometry.lineSpacing;
        painter.drawLine(QPointF(left, middle), QPointF(left + geometry.columnWidth, middle));
    }
    painter.restore();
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
    if (page.columns.empty())
        PaintLines(painter, geometry, page.lines, 0);
    for (std::size_t c = 0; c < page.columns.size(); ++c) {
        PaintLines(painter, geometry, page.columns[c], geometry.columnPitch * qreal(c));
        if (c < page.partings.size())
            PaintPartings(painter, geometry, page.partings[c], geometry.columnPitch * qreal(c));
    }
}

} // namespace

std::vector<SheetPage> SheetPagesOn(QPagedPaintDevice& device, const std::vector<FileSheet>& sheets,
    std::string_view effectsFileName, SheetLayout layout)
{
    return LayOut(FitPage(device, MeasureSheets(sheets), layout), sheets, effectsFileName, layout);
}

int SheetPageCount(QPagedPaintDevice& device, const std::vector<FileSheet>& sheets, std::string_view effectsFileName,
    SheetLayout layout)
{
    return static_cast<int>(SheetPagesOn(device, sheets, effectsFileName, layout).size());
}

RenderOutcome PaintSheetPages(QPagedPaintDevice& device, const std::vector<FileSheet>& sheets,
    std::string_view effectsFileName, const PageProgress& progress, PageRange range, SheetLayout layout)
{
    using Status = RenderOutcome::Status;
    const PageGeometry geometry = FitPage(device, MeasureSheets(sheets), layout);
    const std::vector<SheetPage> pages = LayOut(geometry, sheets, effectsFileName, layout);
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
