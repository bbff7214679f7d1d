// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/output/UserNotice.h"

#include <QMessageBox>

namespace sheetlark {

void MessageBoxNotice::warn(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox::warning(parent, title, text);
}

} // namespace sheetlark
