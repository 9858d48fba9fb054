// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace extractor {

// The playing time of a RIFF WAVE sound in whole milliseconds, rounded up: the data chunk's bytes
// (as far as the file holds them) divided by the format chunk's byte rate. Nothing when the bytes
// are not a WAVE file with both chunks and a non-zero byte rate.
std::optional<std::uint32_t> wavDurationMs(std::string_view bytes);

} // namespace extractor
