// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/compare/ComparisonModel.h"

#include <QBrush>
#include <QColor>
#include <QFont>

#include "app/compare/Contrast.h"

namespace sheetlark {

namespace {

// What a differing row says beside its tint.
QString ChangedWord()
{
    // The row header and the accessible description both use this word, so the tint is never the
    // only sign of a differing row.
    return QStringLiteral("changed");
}

} // namespace

void ComparisonModel::setSheets(
    SheetLines firstLines, SheetLines secondLines, const SideName& firstTitle, const SideName& secondTitle)
{
    // The reset comes before any member changes, because the row count, the titles and the shown
    // rows all change, and views must not read old indexes against new data.
    beginResetModel();
    m_first = std::move(firstLines);
    m_second = std::move(secondLines);
    m_titles[FirstColumn] = firstTitle;
    m_titles[SecondColumn] = secondTitle;
    // The order matters: the hunks are built from m_rows and both sheets, and chooseShownRows
    // reads the rows and the hunks.
    m_rows = CompareSheets(m_first, m_second);
    m_hunks = ComparisonHunks(m_rows, m_first, m_second);
    // ShownRow keeps pointers into m_hunks, so m_shown must be rebuilt every time m_hunks is
    // assigned, or its header rows would point into the old vector.
    chooseShownRows();
    endResetModel();
}

void ComparisonModel::setOnlyDifferences(bool onlyDifferences)
{
    // Setting the same value again returns here and does not reset the view.
    if (onlyDifferences == m_onlyDifferences)
        return;
    beginResetModel();
    m_onlyDifferences = onlyDifferences;
    chooseShownRows();
    endResetModel();
}

void ComparisonModel::setPalette(const QPalette& palette)
{
    m_palette = palette;
    // Only the backgrounds depend on the palette, so only BackgroundRole is signalled, over the
    // whole table. With no rows, index(-1, …) would be invalid, so nothing is emitted.
    if (!m_shown.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::BackgroundRole});
}

bool ComparisonModel::sheetsDiffer() const
{
    // This is taken from the hunks rather than the shown rows, so it gives the same answer whether
    // or not only the differences are shown.
    return !m_hunks.empty();
}

bool ComparisonModel::isHunkHeader(int row) const
{
    // Any row out of range gives false rather than reading past m_shown.
    return row >= 0 && row < rowCount() && m_shown[static_cast<std::size_t>(row)].hunk != nullptr;
}

int ComparisonModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_shown.size());
}

int ComparisonModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant ComparisonModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const ShownRow& shown = m_shown[static_cast<std::size_t>(index.row())];
    const bool isFirst = index.column() == FirstColumn;
    // A header row shows its label only in the first column and is bold in both. kKindRole gives
    // kHunkHeader, which tells it apart from every RowKind.
    if (shown.hunk) {
        switch (role) {
        case Qt::DisplayRole:
            return isFirst ? QString::fromStdString(shown.hunk->label) : QString();
        case kKindRole:
            return kHunkHeader;
        case Qt::FontRole: {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        default:
            return {};
        }
    }
    const ComparisonRow& row = m_rows[shown.row];
    // A line found on one side only has kNoLine on the other side, and that cell shows an empty
    // text.
    const std::size_t line = isFirst ? row.first : row.second;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        if (line == kNoLine)
            return QString();
        return QString::fromStdString(isFirst ? m_first[line] : m_second[line]);
    case Qt::AccessibleDescriptionRole:
        return row.kind == RowKind::Same ? QVariant() : QVariant(ChangedWord());
    case Qt::BackgroundRole:
        return background(row.kind, index.column());
    case kKindRole:
        return static_cast<int>(row.kind);
    default:
        return {};
    }
}

QVariant ComparisonModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical)
        return rowHeader(section, role);
    // Only sections 0 and 1 exist, because columnCount is always 2 at the top level.
    if (section < 0 || section > 1)
        return {};
    if (role == Qt::DisplayRole)
        return m_titles[section].text;
    if (role == Qt::ToolTipRole)
        return m_titles[section].toolTip;
    return {};
}

// The row header says "changed" beside a row that differs and nothing beside the others.
QVariant ComparisonModel::rowHeader(int row, int role) const
{
    if (role != Qt::DisplayRole || row < 0 || row >= rowCount())
        return {};
    const ShownRow& shown = m_shown[static_cast<std::size_t>(row)];
    // Header rows and rows that are the same get an empty string, so the row-header column keeps
    // its text only where a row differs.
    if (shown.hunk || m_rows[shown.row].kind == RowKind::Same)
        return QString();
    return ChangedWord();
}

void ComparisonModel::chooseShownRows()
{
    m_shown.clear();
    // With every row shown, shown row r is comparison row r, and none of them is a header.
    if (!m_onlyDifferences) {
        for (std::size_t r = 0; r < m_rows.size(); ++r)
            m_shown.push_back({r, nullptr});
        return;
    }
    // Each hunk adds one header row and then its rows, firstRow up to but not including endRow.
    // For example, hunks [3,5) and [9,10) give five shown rows: header, 3, 4, header, 9. Rows
    // outside the hunks are hidden, and with no hunks the table is empty.
    for (const ComparisonHunk& hunk : m_hunks) {
        m_shown.push_back({hunk.firstRow, &hunk});
        for (std::size_t r = hunk.firstRow; r < hunk.endRow; ++r)
            m_shown.push_back({r, nullptr});
    }
}

// A line of one side only is tinted as a changed line is; the gap on the other side is shaded grey,
// so that it reads as no line rather than as an empty one.
QVariant ComparisonModel::background(RowKind kind, int column) const
{
    // Colours are taken from the Active group whatever the window's state, so the tints stay the
    // same when the window loses focus.
    const QColor base = m_palette.color(QPalette::Active, QPalette::Base);
    const QColor text = m_palette.color(QPalette::Active, QPalette::Text);
    const QColor highlight = m_palette.color(QPalette::Active, QPalette::Highlight);
    switch (kind) {
    case RowKind::Same:
        return {};
    case RowKind::Changed:
        // Both columns of a changed row get the same highlight tint, lifted to at least
        // kTintContrast from the base.
        return QBrush(ContrastingTint(highlight, base, text, kTintContrast));
    case RowKind::OnlyInFirst:
    case RowKind::OnlyInSecond: {
        // holdsLine is true in the column that has the line. For OnlyInSecond in column 0 it is
        // (false) == (true), which is false, so that cell gets the Mid shade.
        const bool holdsLine = (kind == RowKind::OnlyInFirst) == (column == FirstColumn);
        const QColor shade = holdsLine ? highlight : m_palette.color(QPalette::Active, QPalette::Mid);
        return QBrush(ContrastingTint(shade, base, text, kTintContrast));
    }
    }
    // This is reached only for a kind outside the cases listed above.
    return {};
}

} // namespace sheetlark
