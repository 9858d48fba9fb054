// Arbitrary bytes as a buddy picture: the decoder either gives a size within the bounds a buddy
// picture may have or refuses; it never reads out of bounds or allocates for a size it refused.
#include "GifPicture.h"

#include <cstdint>
#include <stdexcept>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        const extractor::PictureSize picture = extractor::decodedGifSize(bytes);
        if (picture.width < 1 || picture.height < 1 || picture.width > extractor::MaxPicturePx ||
            picture.height > extractor::MaxPicturePx)
            __builtin_trap();
    } catch (const std::runtime_error&) {
    }
    return 0;
}
