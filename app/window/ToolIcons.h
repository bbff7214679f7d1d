// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

namespace sheetlark {

// Pictures of our own for the tool buttons and the window. The desktop's icon theme is asked first;
// these drawings stand in where it has none. Disabled states are derived by Qt.
QIcon OpenFileIcon();
QIcon CopyTextIcon();
QIcon ApplicationIcon();

} // namespace sheetlark
