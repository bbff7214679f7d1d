/*
 * A status bar with one stretching plain-text label for messages, emitting a signal on double
 * click after the base handling.
 */
#include "app/SimpleStatusBar.h"

#include <QLabel>
#include <QMouseEvent>

namespace sheetlark {

SimpleStatusBar::SimpleStatusBar(QWidget* parent) : QStatusBar(parent), simpleText_(new QLabel(this))
{
    // Plain text, so a character such as < in a file name shows as it is.
    simpleText_->setTextFormat(Qt::PlainText);
    addWidget(simpleText_, 1);
}

QString SimpleStatusBar::SimpleText() const
{
    return simpleText_->text();
}

void SimpleStatusBar::SetSimpleText(const QString& text)
{
    simpleText_->setText(text);
}

void SimpleStatusBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    QStatusBar::mouseDoubleClickEvent(event);
    emit DoubleClicked();
}

} // namespace sheetlark
