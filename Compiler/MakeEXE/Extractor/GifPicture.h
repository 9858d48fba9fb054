// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace extractor {

struct PictureSize {
    int width;
    int height;
};

// The largest picture side a buddy may have, in pixels: above every screen a buddy stands on,
// and small enough that a window of that size stays cheap.
inline constexpr int MaxPicturePx = 4096;

// The size the runtime shows a GIF at (its logical screen), once the whole picture has decoded:
// every frame's pixels are run through giflib, one row at a time. A header alone proves nothing,
// so bytes that do not decode are refused, and so is a picture or frame with a side of 0 or
// above MaxPicturePx. Raises std::runtime_error whose text completes "the picture ...", e.g.
// "is not a GIF picture".
PictureSize decodedGifSize(std::string_view bytes);

} // namespace extractor
