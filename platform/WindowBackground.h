// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

// Shows pictures as a window's background in the X server. Each picture goes to the server once
// and stays there as a pixmap; showing it again is two small requests, with no painting by the
// program and no answer to wait for. The server paints a window's background by itself whenever
// any of it comes into view, so what the window shows stays right without the program.
//
// Kept pictures are let go, the least recently shown first, when they hold more than a few
// megabytes of the server's memory, and all of them when this goes.
class WindowBackground {
public:
    // Nothing when there is no X server (the offscreen platform).
    static std::unique_ptr<WindowBackground> forThisDisplay();
    virtual ~WindowBackground() = default;

    // Makes `picture` the background of X window `window` and shows it at once over the whole
    // window; `key` and `size` name the picture (the same key and size, the same pixels).
    // `picture` is asked for only when the server does not hold that picture yet. From then on
    // until clear(), the program hears of no exposure of the window: the server paints it. False
    // when the window's pixels are kept in a form this does not write (a depth or colour layout
    // other than 24-bit true colour): the caller paints instead.
    virtual bool show(std::uint32_t window, qint64 key, QSize size,
                      const std::function<QImage()>& picture) = 0;
    // The window goes back to no background: the server leaves what is on the screen to the
    // program's own painting, and tells it again which parts of the window need it.
    virtual void clear(std::uint32_t window) = 0;

    // Server memory held by kept pictures, in bytes, and how many are kept.
    virtual std::size_t keptBytes() const = 0;
    virtual std::size_t keptCount() const = 0;
};

} // namespace platform
