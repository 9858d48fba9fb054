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
// The most frames a picture may hold, and the most pixels its frames may hold together: the
// buddy window shows a picture's first frame, and no buddy needs a picture that takes more than
// a moment to decode whole. The pixels are those of four frames of the largest size.
inline constexpr int MaxPictureFrames = 1024;
inline constexpr long long MaxPicturePixels = 4LL * MaxPicturePx * MaxPicturePx;

// The size the runtime shows a GIF at (its logical screen), once the whole picture has decoded:
// every frame's pixels are run through giflib, one row at a time. A header alone proves nothing,
// so bytes that do not decode are refused, and so is a picture or frame with a side of 0 or
// above MaxPicturePx, and a picture of more than MaxPictureFrames frames or MaxPicturePixels
// pixels, refused before the frame that passes the bound is decoded. This is the one check of a
// buddy picture: Builder's checks, the Extractor and Change Buddy all ask it. Raises std::runtime_error whose
// text completes "the picture ...", e.g. "is not a GIF picture".
PictureSize decodedGifSize(std::string_view bytes);

} // namespace extractor
