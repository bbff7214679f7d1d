// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/PatchListBox.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>

namespace sheetlark {

namespace {

constexpr int kTextIndent = 2;

// Copy, cut, paste and delete belong to the text pane; a list answers none of them, and in particular
// does not put its current row on the clipboard as a Qt item view would.
bool IsEditKey(const QKeyEvent& event)
{
    return event.matches(QKeySequence::Copy) || event.matches(QKeySequence::Cut) || event.matches(QKeySequence::Paste)
        || event.matches(QKeySequence::Delete) || event.key() == Qt::Key_Delete;
}

} // namespace

PatchListBox::PatchListBox(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setDragEnabled(false);
    setAcceptDrops(false);
    setItemDelegate(new PatchRowDelegate(this));
}

int PatchListBox::selectedRow() const
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.constFirst().row();
}

// Ctrl+click, Ctrl+Space and a click below the last row would toggle or clear the selection.
QItemSelectionModel::SelectionFlags PatchListBox::selectionCommand(const QModelIndex& index, const QEvent* event) const
{
    if (!index.isValid())
        return QItemSelectionModel::NoUpdate;
    const QItemSelectionModel::SelectionFlags command = QListWidget::selectionCommand(index, event);
    if (command.testAnyFlags(QItemSelectionModel::Toggle | QItemSelectionModel::Deselect))
        return QItemSelectionModel::ClearAndSelect;
    return command;
}

void PatchListBox::keyPressEvent(QKeyEvent* event)
{
    if (IsEditKey(*event)) {
        event->accept();
        return;
    }
    const int before = selectedRow();
    QListWidget::keyPressEvent(event);
    if (selectedRow() != before)
        emit rowChosen();
}

void PatchListBox::mousePressEvent(QMouseEvent* event)
{
    // Only the left button selects, as in the list boxes the recorder's owners know.
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    m_rowAtPress = selectedRow();
    m_pressedOnRow = indexAt(event->position().toPoint()).isValid();
    QListWidget::mousePressEvent(event);
}

void PatchListBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    QListWidget::mouseReleaseEvent(event);
    const bool clicked = m_pressedOnRow || selectedRow() != m_rowAtPress;
    m_pressedOnRow = false;
    if (clicked)
        emit rowChosen();
}

void PatchListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click is a press like the first; its release raises the click.
    mousePressEvent(event);
}

void PatchRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QPalette& palette = option.palette;
    painter->save();
    painter->fillRect(option.rect,
        selected ? palette.brush(QPalette::Active, QPalette::Highlight)
                 : palette.brush(QPalette::Active, QPalette::Base));
    painter->setFont(option.font);
    painter->setPen(palette.color(QPalette::Active, selected ? QPalette::HighlightedText : QPalette::Text));
    const QRect textRect = option.rect.adjusted(kTextIndent, 0, -kTextIndent, 0);
    const Qt::Alignment side = option.direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    painter->drawText(textRect, static_cast<int>(side | Qt::AlignVCenter | Qt::TextSingleLine),
        index.data(Qt::DisplayRole).toString());
    painter->restore();

    // The frame of the row that has the keyboard focus: a solid ring two pixels wide, which stays
    // plain to see on the highlight, at any zoom of the screen, where a dotted line of one pixel did not.
    if (option.state.testFlag(QStyle::State_HasFocus)) {
        painter->save();
        painter->setPen(QPen(
            palette.color(QPalette::Active, selected ? QPalette::HighlightedText : QPalette::Text), 2, Qt::SolidLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(option.rect).adjusted(1, 1, -1, -1));
        painter->restore();
    }
}

QSize PatchRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int textWidth = option.fontMetrics.horizontalAdvance(index.data(Qt::DisplayRole).toString());
    return {textWidth + 2 * kTextIndent, PatchListBox::kItemHeight};
}

} // namespace sheetlark
