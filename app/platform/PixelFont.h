// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QString>

namespace sheetlark {

// The window's controls are laid out in pixels, as the recorder's owners first saw them: their fonts
// are sized in pixels too, so that layout and text agree on every screen density.
inline QFont PixelFont(const QString& family, int pixels, bool bold = false, bool italic = false)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

} // namespace sheetlark
