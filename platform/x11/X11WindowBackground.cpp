// SPDX-License-Identifier: GPL-3.0-or-later
#include "X11WindowBackground.h"

#include "ToolkitEvents.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>

namespace platform {

namespace {

// Pictures kept in the server for one program: a buddy's animations hold a few dozen frames.
constexpr std::size_t KeptBudget = 16u << 20;

// The only pixel form written here: 24-bit true colour in 32-bit pixels, red in the high byte,
// least significant byte first, as the toolkit's 32-bit pictures hold it in memory.
constexpr std::uint8_t Depth = 24;

template <typename Reply> struct Freed {
    Reply* reply;
    ~Freed() { std::free(reply); }
    Reply* operator->() const { return reply; }
    explicit operator bool() const { return reply != nullptr; }
};

} // namespace

std::unique_ptr<WindowBackground> WindowBackground::forThisDisplay() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* xcb = x11 ? x11->connection() : nullptr;
    if (!xcb)
        return nullptr;
    return std::unique_ptr<WindowBackground>(new X11WindowBackground(xcb));
}

X11WindowBackground::X11WindowBackground(xcb_connection_t* xcb) : xcb_(xcb) {}

X11WindowBackground::~X11WindowBackground() {
    letGoBeyond(0);
    if (gc_)
        xcb_free_gc(xcb_, gc_);
    xcb_flush(xcb_);
}

bool X11WindowBackground::writable(std::uint32_t window, std::optional<std::uint32_t>& eventMask) {
    if (window == checkedWindow_)
        return checkedWritable_;
    checkedWindow_ = window;
    checkedWritable_ = false;
    const xcb_setup_t* setup = xcb_get_setup(xcb_);
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
        return false;
    bool format = false;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        if (f.data->depth == Depth)
            format = f.data->bits_per_pixel == 32 && f.data->scanline_pad == 32;
    if (!format)
        return false;
    // Both questions go out before either answer is awaited.
    const xcb_get_geometry_cookie_t geometryAsked = xcb_get_geometry(xcb_, window);
    const xcb_get_window_attributes_cookie_t attributesAsked = xcb_get_window_attributes(xcb_, window);
    const Freed<xcb_get_geometry_reply_t> geometry{xcb_get_geometry_reply(xcb_, geometryAsked, nullptr)};
    const Freed<xcb_get_window_attributes_reply_t> attributes{
        xcb_get_window_attributes_reply(xcb_, attributesAsked, nullptr)};
    if (!geometry || !attributes || geometry->depth != Depth)
        return false;
    eventMask = attributes->your_event_mask;
    for (auto screen = xcb_setup_roots_iterator(setup); screen.rem; xcb_screen_next(&screen))
        for (auto depth = xcb_screen_allowed_depths_iterator(screen.data); depth.rem; xcb_depth_next(&depth))
            for (auto visual = xcb_depth_visuals_iterator(depth.data); visual.rem;
                 xcb_visualtype_next(&visual))
                if (visual.data->visual_id == attributes->visual)
                    checkedWritable_ = visual.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR &&
                                       visual.data->red_mask == 0xff0000 &&
                                       visual.data->green_mask == 0xff00 && visual.data->blue_mask == 0xff;
    return checkedWritable_;
}

std::uint32_t X11WindowBackground::upload(std::uint32_t window, const QImage& picture) {
    const QImage pixels = picture.convertToFormat(QImage::Format_RGB32);
    const int width = pixels.width(), height = pixels.height();
    const xcb_pixmap_t pixmap = xcb_generate_id(xcb_);
    xcb_create_pixmap(xcb_, Depth, pixmap, window, static_cast<std::uint16_t>(width),
                      static_cast<std::uint16_t>(height));
    if (!gc_) {
        gc_ = xcb_generate_id(xcb_);
        xcb_create_gc(xcb_, gc_, pixmap, 0, nullptr);
    }
    // As many rows a request as the server takes.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    const std::size_t requestBytes = std::size_t(xcb_get_maximum_request_length(xcb_)) * 4 - 64;
    const int rowsPerRequest = std::max(1, static_cast<int>(requestBytes / rowBytes));
    for (int top = 0; top < height; top += rowsPerRequest) {
        const int rows = std::min(rowsPerRequest, height - top);
        // The picture's rows are 32-bit pixels with no padding to remove.
        xcb_put_image(xcb_, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc_, static_cast<std::uint16_t>(width),
                      static_cast<std::uint16_t>(rows), 0, static_cast<std::int16_t>(top), 0, Depth,
                      static_cast<std::uint32_t>(rowBytes * rows), pixels.constScanLine(top));
    }
    return pixmap;
}

bool X11WindowBackground::show(std::uint32_t window, qint64 key, QSize size,
                               const std::function<QImage()>& picture) {
    // The window's choice of events, when the check below has just read it.
    std::optional<std::uint32_t> eventMask;
    if (!window || !writable(window, eventMask))
        return false;
    auto found = std::find_if(kept_.begin(), kept_.end(),
                              [&](const Kept& k) { return k.key == key && k.size == size; });
    if (found == kept_.end()) {
        const QImage image = picture();
        if (image.size() != size || image.width() > 0x7fff || image.height() > 0x7fff)
            return false;
        const std::size_t bytes = static_cast<std::size_t>(image.width()) * image.height() * 4;
        letGoBeyond(bytes > KeptBudget ? 0 : KeptBudget - bytes);
        kept_.push_back({key, size, upload(window, image), bytes, 0});
        found = kept_.end() - 1;
    }
    found->lastShown = ++shows_;
    const std::uint32_t pixmap = found->pixmap;
    xcb_change_window_attributes(xcb_, window, XCB_CW_BACK_PIXMAP, &pixmap);
    xcb_clear_area(xcb_, 0, window, 0, 0, 0, 0);
    if (quietWindow_ != window) {
        hearExposures(window, false, eventMask);
        quietWindow_ = window;
    }
    xcb_flush(xcb_);
    return true;
}

void X11WindowBackground::clear(std::uint32_t window) {
    if (!window)
        return;
    const std::uint32_t none = XCB_BACK_PIXMAP_NONE;
    xcb_change_window_attributes(xcb_, window, XCB_CW_BACK_PIXMAP, &none);
    if (quietWindow_ == window) {
        hearExposures(window, true);
        quietWindow_ = 0;
    }
    xcb_flush(xcb_);
}

void X11WindowBackground::hearExposures(std::uint32_t window, bool on,
                                        std::optional<std::uint32_t> eventMask) {
    // Only the exposures: a window shown by its background needs no word each time a new shape
    // uncovers part of it.
    toolkitHears(xcb_, window, XCB_EVENT_MASK_EXPOSURE, on, eventMask);
}

std::size_t X11WindowBackground::keptBytes() const {
    std::size_t bytes = 0;
    for (const Kept& k : kept_)
        bytes += k.bytes;
    return bytes;
}

void X11WindowBackground::letGoBeyond(std::size_t budget) {
    // A window's background pixmap may be freed while in use: the server keeps its pixels for as
    // long as the window shows them.
    while (!kept_.empty() && keptBytes() > budget) {
        auto oldest = std::min_element(kept_.begin(), kept_.end(), [](const Kept& a, const Kept& b) {
            return a.lastShown < b.lastShown;
        });
        xcb_free_pixmap(xcb_, oldest->pixmap);
        kept_.erase(oldest);
    }
}

} // namespace platform
