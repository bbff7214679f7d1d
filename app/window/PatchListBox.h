// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QListWidget>
#include <QStyledItemDelegate>

namespace sheetlark {

// A bank's patch list: single selection, rows of one fixed height, drawn as the recorder's names are
// (an ampersand is an ampersand). It raises rowChosen when the user selects a row, by mouse (also the
// row that is already selected) or by keyboard, and never when the program selects one. Once a row is
// selected, the user can move the selection but not empty it: a tab always stands in front of the
// sheet of one of its own patches.
class PatchListBox final : public QListWidget {
    Q_OBJECT

public:
    static constexpr int kItemHeight = 13;

    explicit PatchListBox(QWidget* parent = nullptr);

    // The selected row, or -1 when no row is selected (before the list is filled).
    int selectedRow() const;

signals:
    void rowChosen();

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index, const QEvent* event) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    int m_rowAtPress = -1;
    bool m_pressedOnRow = false;
};

// Draws a row the way a fixed-height owner-drawn list box does by default: the row filled with the
// list's background or the highlight, the text 2 pixels in from the edge and centred vertically,
// a focus ring around the current row.
class PatchRowDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace sheetlark
