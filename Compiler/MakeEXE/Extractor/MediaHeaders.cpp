// SPDX-License-Identifier: GPL-3.0-or-later
#include "MediaHeaders.h"

#include <algorithm>
#include <cstdint>

namespace extractor {

namespace {

// Combines bytes pos and pos+1 as a little-endian unsigned value; the caller must make sure both
// lie inside `b`.
std::uint32_t le16(std::string_view b, std::size_t pos) {
    return std::uint32_t(std::uint8_t(b[pos])) | std::uint32_t(std::uint8_t(b[pos + 1])) << 8;
}

std::uint32_t le32(std::string_view b, std::size_t pos) {
    return le16(b, pos) | le16(b, pos + 2) << 16;
}

} // namespace

std::optional<std::uint32_t> wavDurationMs(std::string_view bytes) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")
        return std::nullopt;
    std::optional<std::uint32_t> byteRate;
    std::optional<std::uint64_t> dataBytes;
    std::size_t pos = 12;
    // Walks the chunks after the 12-byte RIFF header until fewer than 8 bytes remain for a chunk
    // header or both needed values are known. A later "fmt " or "data" chunk after both are found
    // is ignored.
    while (bytes.size() - pos >= 8 && !(byteRate && dataBytes)) {
        const std::string_view id = bytes.substr(pos, 4);
        const std::uint64_t size = le32(bytes, pos + 4);
        const std::size_t body = pos + 8;
        const std::uint64_t present = std::min<std::uint64_t>(size, bytes.size() - body);
        // The byte rate sits 8 bytes into the format chunk body, so at least 12 body bytes must be
        // present.
        if (id == "fmt " && present >= 12)
            byteRate = le32(bytes, body + 8);
        else if (id == "data")
            dataBytes = present; // a streamed file may announce more than it holds
        // Chunks are padded to an even length.
        const std::uint64_t next = body + size + (size & 1);
        // A chunk whose padded end lies past the file stops the walk, which keeps `pos` within the
        // file.
        if (next > bytes.size())
            break;
        pos = std::size_t(next);
    }
    if (!byteRate || *byteRate == 0 || !dataBytes)
        return std::nullopt;
    // Rounds up: 1 data byte at 88200 bytes/s gives (1000 + 88199) / 88200 = 1 ms. 44100 bytes
    // gives exactly 500.
    const std::uint64_t ms = (*dataBytes * 1000 + *byteRate - 1) / *byteRate;
    return std::uint32_t(std::min<std::uint64_t>(ms, UINT32_MAX));
}

} // namespace extractor
