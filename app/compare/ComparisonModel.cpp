// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/compare/ComparisonModel.h"

#include <QBrush>
#include <QColor>

namespace sheetlark {

namespace {

// Tints are the palette's highlight laid thinly over the base, so the text keeps the palette's
// ordinary text colour and its contrast in any theme. A line of one side only is tinted more than a
// changed line, and the gap on the other side is shaded.
constexpr int kChangedAlpha = 70;
constexpr int kOneSideAlpha = 140;
constexpr int kGapAlpha = 90;

QColor Tinted(QColor colour, int alpha)
{
    colour.setAlpha(alpha);
    return colour;
}

} // namespace

void ComparisonModel::setSheets(
    SheetLines oldLines, SheetLines newLines, const QString& oldTitle, const QString& newTitle)
{
    beginResetModel();
    m_old = std::move(oldLines);
    m_new = std::move(newLines);
    m_titles[OldColumn] = oldTitle;
    m_titles[NewColumn] = newTitle;
    m_rows = CompareSheets(m_old, m_new);
    chooseShownRows();
    endResetModel();
}

void ComparisonModel::setOnlyDifferences(bool onlyDifferences)
{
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
    if (!m_shown.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::BackgroundRole});
}

bool ComparisonModel::sheetsDiffer() const
{
    for (const ComparisonRow& row : m_rows) {
        if (row.kind != RowKind::Same)
            return true;
    }
    return false;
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
    const ComparisonRow& row = m_rows[m_shown[static_cast<std::size_t>(index.row())]];
    const bool isOld = index.column() == OldColumn;
    const std::size_t line = isOld ? row.first : row.second;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        if (line == kNoLine)
            return QString();
        return QString::fromStdString(isOld ? m_old[line] : m_new[line]);
    case Qt::BackgroundRole:
        return background(row.kind, index.column());
    case KindRole:
        return static_cast<int>(row.kind);
    default:
        return {};
    }
}

QVariant ComparisonModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section > 1)
        return {};
    if (role == Qt::DisplayRole)
        return m_titles[section];
    return {};
}

void ComparisonModel::chooseShownRows()
{
    m_shown.clear();
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        if (!m_onlyDifferences || m_rows[r].kind != RowKind::Same)
            m_shown.push_back(r);
    }
}

QVariant ComparisonModel::background(RowKind kind, int column) const
{
    const QColor highlight = m_palette.color(QPalette::Active, QPalette::Highlight);
    switch (kind) {
    case RowKind::Same:
        return {};
    case RowKind::Changed:
        return QBrush(Tinted(highlight, kChangedAlpha));
    case RowKind::OnlyInFirst:
    case RowKind::OnlyInSecond: {
        const bool holdsLine = (kind == RowKind::OnlyInFirst) == (column == OldColumn);
        return holdsLine ? QBrush(Tinted(highlight, kOneSideAlpha))
                         : QBrush(Tinted(m_palette.color(QPalette::Active, QPalette::Mid), kGapAlpha));
    }
    }
    return {};
}

} // namespace sheetlark
