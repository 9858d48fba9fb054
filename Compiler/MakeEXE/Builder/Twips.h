// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>

namespace builder {

// Window layouts are designed in twips, 15 to a pixel at normal density.
inline constexpr int TwipsPerPixel = 15;
inline constexpr int px(int twips) {
    return (twips + TwipsPerPixel / 2) / TwipsPerPixel;
}
inline QRect twipsRect(int left, int top, int width, int height) {
    return QRect(px(left), px(top), px(width), px(height));
}

} // namespace builder
