// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <gif_lib.h>
#include <string_view>

namespace platform {

// A giflib decoder reading a GIF held in memory, closed with it. The bytes must outlive it.
class GifMemory {
public:
    explicit GifMemory(std::string_view bytes) : bytes_(bytes) {
        gif_ = DGifOpen(this, &GifMemory::read, &openError_);
    }
    ~GifMemory() {
        if (gif_) {
            int ignored = 0;
            DGifCloseFile(gif_, &ignored);
        }
    }
    GifMemory(const GifMemory&) = delete;
    GifMemory& operator=(const GifMemory&) = delete;

    GifFileType* get() const { return gif_; }
    GifFileType* operator->() const { return gif_; }
    explicit operator bool() const { return gif_ != nullptr; }
    // Why the decoder could not be opened (giflib's D_GIF_ERR_...).
    int openError() const { return openError_; }
    // Whether the decoder has read every byte.
    bool readAll() const { return pos_ == bytes_.size(); }

private:
    static int read(GifFileType* gif, GifByteType* out, int wanted) {
        auto* self = static_cast<GifMemory*>(gif->UserData);
        const std::size_t n =
            std::min<std::size_t>(std::size_t(std::max(wanted, 0)), self->bytes_.size() - self->pos_);
        std::memcpy(out, self->bytes_.data() + self->pos_, n);
        self->pos_ += n;
        return int(n);
    }

    std::string_view bytes_;
    std::size_t pos_ = 0;
    int openError_ = 0;
    GifFileType* gif_ = nullptr;
};

} // namespace platform
