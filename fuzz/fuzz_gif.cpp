// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as a buddy picture: the decoder either gives a size within the bounds a buddy
// picture may have or refuses; it never reads out of bounds or allocates for a size it refused.
#include "GifPicture.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // giflib is not instrumented, so the fuzzer would hardly find its signature: most inputs get it.
    std::string input(reinterpret_cast<const char*>(data), size);
    if (size % 8 != 0)
        input.insert(0, "GIF89a");
    const std::string_view bytes(input);
    try {
        const extractor::PictureSize picture = extractor::decodedGifSize(bytes);
        if (picture.width < 1 || picture.height < 1 || picture.width > extractor::MaxPicturePx ||
            picture.height > extractor::MaxPicturePx)
            __builtin_trap();
    } catch (const std::runtime_error&) {
    }
    return 0;
}
