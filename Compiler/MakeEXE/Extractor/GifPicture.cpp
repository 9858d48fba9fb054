// SPDX-License-Identifier: GPL-3.0-or-later
#include "GifPicture.h"

#include "platform/GifMemory.h"

#include <algorithm>
#include <cstring>
#include <gif_lib.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace extractor {

namespace {

// Raises with giflib's text for the error code, or with a generic reason when the library has none
// for it.
[[noreturn]] void undecodable(int error) {
    const char* why = GifErrorString(error);
    throw std::runtime_error(std::string("does not decode as a GIF picture (") +
                             (why ? why : "damaged data") + ")");
}

// Each side must be from 1 to MaxPicturePx; `what` names, in the message, which size failed.
void checkSides(int width, int height, const char* what) {
    if (width <= 0 || height <= 0 || width > MaxPicturePx || height > MaxPicturePx)
        throw std::runtime_error("has " + std::string(what) + " of " + std::to_string(width) + " x " +
                                 std::to_string(height) + " pixels: a buddy picture is from 1 x 1 to " +
                                 std::to_string(MaxPicturePx) + " x " + std::to_string(MaxPicturePx) +
                                 " pixels");
}

} // namespace

// Every frame is decoded line by line rather than trusting the header, so truncated or damaged
// image data is refused; the size returned is the logical screen size, not that of any frame.
PictureSize decodedGifSize(std::string_view bytes) {
    const platform::GifMemory gif(bytes);
    if (!gif) {
        // Input with no GIF signature, or whose header cannot be read, is reported as not a GIF at
        // all; any other open error is reported as undecodable.
        if (gif.openError() == D_GIF_ERR_NOT_GIF_FILE || gif.openError() == D_GIF_ERR_READ_FAILED)
            throw std::runtime_error("is not a GIF picture");
        undecodable(gif.openError());
    }
    const PictureSize size{gif->SWidth, gif->SHeight};
    checkSides(size.width, size.height, "a size");

    // Frames and pixels add up across all frames, so the limits hold for the whole picture; pixels
    // is long long so that the sum over many frames cannot overflow.
    int frames = 0;
    long long pixels = 0;
    std::vector<GifPixelType> row;
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    do {
        if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR) {
            // Many writers leave out the trailer; a picture whose frames all decoded still shows.
            if (frames > 0 && gif.readAll())
                break;
            undecodable(gif->Error);
        }
        if (type == IMAGE_DESC_RECORD_TYPE) {
            if (DGifGetImageDesc(gif.get()) == GIF_ERROR)
                undecodable(gif->Error);
            const GifImageDesc& frame = gif->Image;
            checkSides(frame.Width, frame.Height, "a frame");
            // Checked before the frame is decoded: once MaxPictureFrames frames are counted, one
            // more is refused.
            if (frames == MaxPictureFrames)
                throw std::runtime_error("has more than " + std::to_string(MaxPictureFrames) +
                                         " frames: a buddy picture has at most " +
                                         std::to_string(MaxPictureFrames));
            // Each frame adds its own area: ten frames of 100 x 100 add up to 100000.
            pixels += static_cast<long long>(frame.Width) * frame.Height;
            if (pixels > MaxPicturePixels)
                throw std::runtime_error("has more than " + std::to_string(MaxPicturePixels) +
                                         " pixels in its first " + std::to_string(frames + 1) +
                                         " frames: a buddy picture has at most " +
                                         std::to_string(MaxPicturePixels) + " in all its frames");
            row.resize(std::size_t(frame.Width));
            for (int y = 0; y < frame.Height; ++y) {
                if (DGifGetLine(gif.get(), row.data(), frame.Width) == GIF_ERROR)
                    undecodable(gif->Error);
            }
            ++frames;
        } else if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR)
                undecodable(gif->Error);
            // Extension data is read and discarded block by block until giflib returns a null
            // block, which leaves the reader at the next record.
            while (block) {
                if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR)
                    undecodable(gif->Error);
            }
        }
    } while (type != TERMINATE_RECORD_TYPE);
    if (frames == 0)
        throw std::runtime_error("does not decode as a GIF picture (it holds no image)");
    return size;
}

} // namespace extractor
