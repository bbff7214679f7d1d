// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <vector>

#include <QAbstractTableModel>
#include <QPalette>
#include <QString>

#include "app/compare/SideNames.h"
#include "sheets/SheetComparison.h"

namespace sheetlark {

// Two patch sheets side by side, row for row as the comparison aligns them: column 0 the first sheet,
// column 1 the second. Rows that differ are tinted with colours taken from the palette and made to
// stand apart from its base by at least kTintContrast, in a dark theme as in a light one, and say
// "changed" in their row header, for those who cannot tell the tint or do not see it. With only the
// differences shown, the rows are the printer's hunks, each under a heading row that names its block.
class ComparisonModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { FirstColumn = 0, SecondColumn = 1 };
    // The RowKind of a row, as an int, or kHunkHeader.
    static constexpr int kKindRole = Qt::UserRole;
    static constexpr int kHunkHeader = -1;
    static constexpr double kTintContrast = 3.0;

    using QAbstractTableModel::QAbstractTableModel;

    // The titles are the headers of the two columns, with their tooltips.
    void setSheets(
        SheetLines firstLines, SheetLines secondLines, const SideName& firstTitle, const SideName& secondTitle);
    void setOnlyDifferences(bool onlyDifferences);
    void setPalette(const QPalette& palette);

    const SheetLines& firstLines() const { return m_first; }
    const SheetLines& secondLines() const { return m_second; }
    bool sheetsDiffer() const;
    bool isHunkHeader(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void chooseShownRows();
    QVariant background(RowKind kind, int column) const;
    QVariant rowHeader(int row, int role) const;

    // A shown row: a row of the comparison, or the header of a hunk.
    struct ShownRow {
        std::size_t row = 0; // index into m_rows
        const ComparisonHunk* hunk = nullptr; // for a hunk's header row
    };

    SheetLines m_first;
    SheetLines m_second;
    SideName m_titles[2];
    std::vector<ComparisonRow> m_rows;
    std::vector<ComparisonHunk> m_hunks;
    std::vector<ShownRow> m_shown;
    bool m_onlyDifferences = false;
    QPalette m_palette;
};

} // namespace sheetlark
