// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/WindowBackground.h"

#include <optional>
#include <vector>

typedef struct xcb_connection_t xcb_connection_t;

namespace platform {

// The window background on the X server, through xcb on the toolkit's connection.
class X11WindowBackground : public WindowBackground {
public:
    ~X11WindowBackground() override;
    X11WindowBackground(const X11WindowBackground&) = delete;
    X11WindowBackground& operator=(const X11WindowBackground&) = delete;

    bool show(std::uint32_t window, qint64 key, QSize size, const std::function<QImage()>& picture) override;
    void clear(std::uint32_t window) override;
    std::size_t keptBytes() const override;
    std::size_t keptCount() const override { return kept_.size(); }

private:
    friend class WindowBackground;
    explicit X11WindowBackground(xcb_connection_t* xcb);
    // Whether the window's pixels are in the form written here. A window not checked before is
    // asked about in one round trip, which also tells its current choice of events.
    bool writable(std::uint32_t window, std::optional<std::uint32_t>& eventMask);
    std::uint32_t upload(std::uint32_t window, const QImage& picture);
    void letGoBeyond(std::size_t budget);
    // Lets the toolkit hear the window's exposures again, or keeps them from it; `eventMask` is
    // the window's choice of events when it has just been read.
    void hearExposures(std::uint32_t window, bool on, std::optional<std::uint32_t> eventMask = {});

    struct Kept {
        qint64 key;
        QSize size;
        std::uint32_t pixmap;
        std::size_t bytes;
        std::uint64_t lastShown;
    };
    xcb_connection_t* xcb_;
    std::vector<Kept> kept_;
    std::uint64_t shows_ = 0;
    // The last window whose pixel form was checked, and the answer.
    std::uint32_t checkedWindow_ = 0;
    bool checkedWritable_ = false;
    std::uint32_t gc_ = 0;
    // The window shown by its background, whose exposures nobody hears of meanwhile.
    std::uint32_t quietWindow_ = 0;
};

} // namespace platform
