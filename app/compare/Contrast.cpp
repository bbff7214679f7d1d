// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/compare/Contrast.h"

#include <algorithm>
#include <cmath>

namespace sheetlark {

namespace {

constexpr int kSteps = 40;

// This converts an sRGB channel in 0..1 to linear light, using the sRGB transfer curve that WCAG 2
// uses.
double Linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& colour)
{
    // Relative luminance weights the linear channels, with green counting most.
    return 0.2126 * Linear(colour.redF()) + 0.7152 * Linear(colour.greenF()) + 0.0722 * Linear(colour.blueF());
}

QColor Mixed(const QColor& from, const QColor& to, double share)
{
    // share 0 gives from and share 1 gives to. For example, a = 255, b = 0 and share 0.25 give
    // 191.25, which rounds to 191.
    const auto channel = [share](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * share)); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()), channel(from.blue(), to.blue()));
}

} // namespace

double ContrastRatio(const QColor& first, const QColor& second)
{
    const double a = Luminance(first);
    const double b = Luminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor ContrastingTint(const QColor& colour, const QColor& base, const QColor& away, double minimum)
{
    // The colour's share over the base grows by 1/40 each step, and the first, thinnest mix that
    // reaches minimum is returned.
    for (int step = 1; step <= kSteps; ++step) {
        const QColor tint = Mixed(base, colour, static_cast<double>(step) / kSteps);
        if (ContrastRatio(tint, base) >= minimum)
            return tint;
    }
    // This runs only if the full colour still fails: the tint goes from colour toward away. If no
    // step passes, away itself is returned.
    for (int step = 1; step <= kSteps; ++step) {
        const QColor tint = Mixed(colour, away, static_cast<double>(step) / kSteps);
        if (ContrastRatio(tint, base) >= minimum)
            return tint;
    }
    return away;
}

} // namespace sheetlark
