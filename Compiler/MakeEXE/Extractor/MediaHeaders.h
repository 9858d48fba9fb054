#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace extractor {

struct PictureSize {
    int width;
    int height;
};

// The logical screen size from a GIF's header ("GIF87a"/"GIF89a", then width and height as
// 16-bit little-endian numbers), or nothing when the bytes are not a GIF. That is the size the
// runtime shows the picture at, so no decoding is needed.
std::optional<PictureSize> gifSize(std::string_view bytes);

// The playing time of a RIFF WAVE sound in whole milliseconds, rounded up: the data chunk's bytes
// (as far as the file holds them) divided by the format chunk's byte rate. Nothing when the bytes
// are not a WAVE file with both chunks and a non-zero byte rate.
std::optional<std::uint32_t> wavDurationMs(std::string_view bytes);

} // namespace extractor
