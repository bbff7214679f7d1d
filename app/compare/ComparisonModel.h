// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <vector>

#include <QAbstractTableModel>
#include <QPalette>
#include <QString>

#include "sheets/SheetComparison.h"

namespace sheetlark {

// Two patch sheets side by side, row for row as the comparison aligns them: column 0 the old sheet,
// column 1 the new. Rows that differ are tinted with colours taken from the palette, so that they
// stay readable in a dark theme as in a light one.
class ComparisonModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { OldColumn = 0, NewColumn = 1 };
    // The RowKind of a row, as an int.
    static constexpr int KindRole = Qt::UserRole;

    using QAbstractTableModel::QAbstractTableModel;

    void setSheets(SheetLines oldLines, SheetLines newLines, const QString& oldTitle, const QString& newTitle);
    void setOnlyDifferences(bool onlyDifferences);
    void setPalette(const QPalette& palette);

    const SheetLines& oldLines() const { return m_old; }
    const SheetLines& newLines() const { return m_new; }
    bool sheetsDiffer() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void chooseShownRows();
    QVariant background(RowKind kind, int column) const;

    SheetLines m_old;
    SheetLines m_new;
    QString m_titles[2];
    std::vector<ComparisonRow> m_rows;
    std::vector<std::size_t> m_shown; // indexes into m_rows
    bool m_onlyDifferences = false;
    QPalette m_palette;
};

} // namespace sheetlark
