// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/SimpleStatusBar.h"

#include <QLabel>
#include <QMouseEvent>

namespace sheetlark {

SimpleStatusBar::SimpleStatusBar(QWidget* parent) : QStatusBar(parent), m_text(new QLabel(this))
{
    m_text->setTextFormat(Qt::PlainText);
    addWidget(m_text, 1);
}

QString SimpleStatusBar::simpleText() const
{
    return m_text->text();
}

void SimpleStatusBar::setSimpleText(const QString& text)
{
    m_text->setText(text);
}

void SimpleStatusBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    QStatusBar::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

} // namespace sheetlark
