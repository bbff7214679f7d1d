// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

namespace sheetlark {

// The contrast ratio of two opaque colours as WCAG 2 defines it: from 1 (the same luminance) to 21
// (black on white).
double ContrastRatio(const QColor& first, const QColor& second);

// An opaque tint of colour over base that stands apart from base by at least minimum: colour laid
// over base as thinly as that allows, so that the text on it keeps as much of its contrast as it can.
// Where colour itself is too close to base (a highlight as light as a light base), the tint is moved
// toward away, the colour of the text that it must still carry.
QColor ContrastingTint(const QColor& colour, const QColor& base, const QColor& away, double minimum);

} // namespace sheetlark
