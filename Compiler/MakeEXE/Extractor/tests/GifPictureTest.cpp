// SPDX-License-Identifier: GPL-3.0-or-later
#include "GifPicture.h"
#include "ModuleFixture.h"

#include <gtest/gtest.h>

using extractor::decodedGifSize;
using fixture::le16;

// Each picture must decode without a throw, and the size reported is the logical screen width and
// height from its header.
TEST(DecodedGifSize, IsTheLogicalScreenOfAPictureThatDecodes) {
    std::string old = fixture::gif(0x123, 2, "old");
    // The fixture encodes GIF89a; setting byte 4 to '7' makes the signature GIF87a, and a width of
    // 0x123 checks both bytes of the little-endian width.
    old[4] = '7'; // GIF87a
    struct Case {
        const char* name;
        std::string bytes;
        int width, height;
    };
    // These are edge cases: 4 frames of 4096 x 4096 come to 67108864 pixels, exactly the budget
    // that the next test exceeds with a fifth frame, and a missing ';' trailer is still accepted.
    const Case cases[] = {
        {"GIF89a", fixture::gif(150, 180), 150, 180},
        {"GIF87a", old, 0x123, 2},
        {"largest side", fixture::gif(extractor::MaxPicturePx, 1), extractor::MaxPicturePx, 1},
        {"as many frames as a picture may have", fixture::solidFrames(2, 3, extractor::MaxPictureFrames), 2,
         3},
        {"every pixel of the budget",
         fixture::solidFrames(extractor::MaxPicturePx, extractor::MaxPicturePx, 4), extractor::MaxPicturePx,
         extractor::MaxPicturePx},
        {"without its trailer", fixture::gif(20, 10).substr(0, fixture::gif(20, 10).size() - 1), 20, 10},
    };
    for (const Case& c : cases) {
        try {
            const auto size = decodedGifSize(c.bytes);
            EXPECT_EQ(size.width, c.width) << c.name;
            EXPECT_EQ(size.height, c.height) << c.name;
        } catch (const std::runtime_error& e) {
            ADD_FAILURE() << c.name << ": " << e.what();
        }
    }
}

TEST(DecodedGifSize, RefusesAHeaderThatIsNoPictureAndSidesOutOfBounds) {
    const std::string good = fixture::gif(30, 20);
    std::string giantScreen = good; // a real picture whose header claims 65535 x 65535
    // Bytes 6 to 9 of a GIF hold the logical screen's width and height, little-endian.
    giantScreen.replace(6, 4, le16(65535) + le16(65535));
    std::string zeroScreen = good;
    zeroScreen.replace(6, 4, le16(0) + le16(20));
    std::string damagedData = good; // the LZW code size of the image: not 1 to 11
    // The first ',' is the image separator, since no byte before it takes that value in this 30 x
    // 20 green and black picture; 10 bytes on, past the image descriptor, lies the LZW minimum
    // code size.
    damagedData[good.find(',') + 10] = '\x0F';
    struct Case {
        const char* name;
        std::string bytes;
        const char* fault;
    };
    // The 13 + 6 bytes are the header with its screen descriptor plus the two-colour table of 3
    // bytes a colour; adding ';' gives a file that ends with no image.
    const Case cases[] = {
        {"empty", "", "is not a GIF picture"},
        {"no GIF", fixture::wav(10), "is not a GIF picture"},
        {"10-byte header of 65535 x 65535", "GIF89a" + le16(65535) + le16(65535), "does not decode"},
        {"header claims 65535 x 65535", giantScreen, "a size of 65535 x 65535 pixels"},
        {"zero width", zeroScreen, "a size of 0 x 20 pixels"},
        {"wider than the bound", fixture::gif(extractor::MaxPicturePx + 1, 1), "a size of 4097 x 1 pixels"},
        {"header only", good.substr(0, 13 + 6), "does not decode"},
        {"image data cut off", good.substr(0, good.size() - 8), "does not decode"},
        {"damaged image data", damagedData, "does not decode"},
        {"no image at all", good.substr(0, 13 + 6) + ";", "holds no image"},
        {"one frame too many", fixture::solidFrames(1, 1, extractor::MaxPictureFrames + 1),
         "has more than 1024 frames"},
        {"more pixels than the budget",
         fixture::solidFrames(extractor::MaxPicturePx, extractor::MaxPicturePx, 5),
         "has more than 67108864 pixels in its first 5 frames"},
    };
    // Each must throw a std::runtime_error whose message contains the fault.
    for (const Case& c : cases) {
        try {
            decodedGifSize(c.bytes);
            ADD_FAILURE() << c.name << ": decoded";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << c.name << ": " << e.what();
        }
    }
}
