// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/platform/WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace sheetlark {

WaitCursor::WaitCursor()
{
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

WaitCursor::~WaitCursor()
{
    QGuiApplication::restoreOverrideCursor();
}

} // namespace sheetlark
