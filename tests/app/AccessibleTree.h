// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QObject;

namespace sheetlark::testing {

// The accessible objects below object as a screen reader walks them (AT-SPI shows Qt's interfaces),
// one a line, indented by depth: role, name in quotes, then the description after " -- " where
// there is one, and "(invisible)" for an object not on screen.
QString AccessibleTree(QObject& object);

} // namespace sheetlark::testing
