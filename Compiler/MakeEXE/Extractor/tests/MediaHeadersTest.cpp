// SPDX-License-Identifier: GPL-3.0-or-later
#include "MediaHeaders.h"
#include "ModuleFixture.h"

#include <gtest/gtest.h>

using extractor::wavDurationMs;
using fixture::le16;
using fixture::le32;

// The duration is data bytes over the byte rate in ms, rounded up: 8001 bytes at 8000 bytes a
// second give 1000.125 ms, so 1001.
TEST(WavDuration, DataBytesOverByteRateRoundedUp) {
    struct Case {
        const char* name;
        std::string bytes;
        std::optional<std::uint32_t> ms;
    };
    const std::string fmt16k =
        "fmt " + le32(16) + le16(1) + le16(1) + le32(16000) + le32(32000) + le16(2) + le16(16);
    // At fmt16k's 32000 bytes a second, 64000 bytes last 2000 ms and the 3200 bytes actually
    // present last 100 ms, whatever the data chunk announces; RIFF pads the 3-byte LIST chunk to
    // 4; a zero byte rate yields no duration instead of a division by zero.
    const Case cases[] = {
        {"whole seconds", fixture::wav(8000), 1000},
        {"partial ms rounds up", fixture::wav(8001), 1001},
        {"silence", fixture::wav(0), 0},
        {"odd chunk before fmt is padded",
         "RIFF" + le32(0) + "WAVE" + "LIST" + le32(3) + "abc" + std::string(1, '\0') + fmt16k + "data" +
             le32(64000) + std::string(64000, '\0'),
         2000},
        {"data announced beyond the end counts what is there",
         "RIFF" + le32(0) + "WAVE" + fmt16k + "data" + le32(0xFFFFFFFF) + std::string(3200, '\0'), 100},
        {"zero byte rate",
         "RIFF" + le32(0) + "WAVE" + "fmt " + le32(16) + std::string(16, '\0') + "data" + le32(0),
         std::nullopt},
        {"no data chunk", "RIFF" + le32(0) + "WAVE" + fmt16k, std::nullopt},
        {"not a WAVE", fixture::gif(1, 1), std::nullopt},
        {"truncated header", fixture::wav(100).substr(0, 30), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wavDurationMs(c.bytes), c.ms) << c.name;
}
