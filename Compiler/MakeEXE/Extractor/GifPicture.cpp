#include "GifPicture.h"

#include <algorithm>
#include <cstring>
#include <gif_lib.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace extractor {

namespace {

struct Source {
    std::string_view bytes;
    std::size_t pos = 0;
};

int readFromSource(GifFileType* gif, GifByteType* out, int wanted) {
    auto* source = static_cast<Source*>(gif->UserData);
    const std::size_t n =
        std::min<std::size_t>(std::size_t(std::max(wanted, 0)), source->bytes.size() - source->pos);
    std::memcpy(out, source->bytes.data() + source->pos, n);
    source->pos += n;
    return int(n);
}

[[noreturn]] void undecodable(int error) {
    const char* why = GifErrorString(error);
    throw std::runtime_error(std::string("does not decode as a GIF picture (") +
                             (why ? why : "damaged data") + ")");
}

void checkSides(int width, int height, const char* what) {
    if (width <= 0 || height <= 0 || width > MaxPicturePx || height > MaxPicturePx)
        throw std::runtime_error("has " + std::string(what) + " of " + std::to_string(width) + " x " +
                                 std::to_string(height) + " pixels: a buddy picture is from 1 x 1 to " +
                                 std::to_string(MaxPicturePx) + " x " + std::to_string(MaxPicturePx) +
                                 " pixels");
}

struct Closer {
    GifFileType* gif;
    ~Closer() {
        int ignored = 0;
        DGifCloseFile(gif, &ignored);
    }
};

} // namespace

PictureSize decodedGifSize(std::string_view bytes) {
    Source source{bytes};
    int error = 0;
    GifFileType* gif = DGifOpen(&source, readFromSource, &error);
    if (!gif) {
        if (error == D_GIF_ERR_NOT_GIF_FILE || error == D_GIF_ERR_READ_FAILED)
            throw std::runtime_error("is not a GIF picture");
        undecodable(error);
    }
    const Closer closer{gif};
    const PictureSize size{gif->SWidth, gif->SHeight};
    checkSides(size.width, size.height, "a size");

    int frames = 0;
    std::vector<GifPixelType> row;
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    do {
        if (DGifGetRecordType(gif, &type) == GIF_ERROR) {
            // Many writers leave out the trailer; a picture whose frames all decoded still shows.
            if (frames > 0 && source.pos == bytes.size())
                break;
            undecodable(gif->Error);
        }
        if (type == IMAGE_DESC_RECORD_TYPE) {
            if (DGifGetImageDesc(gif) == GIF_ERROR)
                undecodable(gif->Error);
            const GifImageDesc& frame = gif->Image;
            checkSides(frame.Width, frame.Height, "a frame");
            row.resize(std::size_t(frame.Width));
            for (int y = 0; y < frame.Height; ++y) {
                if (DGifGetLine(gif, row.data(), frame.Width) == GIF_ERROR)
                    undecodable(gif->Error);
            }
            ++frames;
        } else if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &code, &block) == GIF_ERROR)
                undecodable(gif->Error);
            while (block) {
                if (DGifGetExtensionNext(gif, &block) == GIF_ERROR)
                    undecodable(gif->Error);
            }
        }
    } while (type != TERMINATE_RECORD_TYPE);
    if (frames == 0)
        throw std::runtime_error("does not decode as a GIF picture (it holds no image)");
    return size;
}

} // namespace extractor
