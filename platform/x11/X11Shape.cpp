// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/WindowShape.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <vector>

namespace platform {

// Sets the window's bounding shape from a region in device pixels: at a ratio of 1 the toolkit's
// mask takes it as it is, and otherwise the rectangles go to the X server unscaled through the
// SHAPE extension.
void setDeviceShape(QWidget* window, const QRegion& shape) {
    const qreal ratio = window->devicePixelRatioF();
    if (ratio == 1.0) {
        window->setMask(shape);
        return;
    }
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* xcb = x11 ? x11->connection() : nullptr;
    if (!xcb) {
        // No X server (the offscreen platform): the logical pixels that hold any shown pixel.
        QRegion logical;
        // Each rectangle is divided by the ratio and grown to whole pixels, so a device rectangle
        // at 3,3 sized 5x5 at ratio 2 becomes 1,1 sized 3x3.
        for (const QRect& r : shape)
            logical +=
                QRectF(r.x() / ratio, r.y() / ratio, r.width() / ratio, r.height() / ratio).toAlignedRect();
        window->setMask(logical);
        return;
    }
    // The toolkit's own mask would undo ours whenever it is applied again.
    if (!window->mask().isEmpty())
        window->clearMask();
    const auto id = static_cast<xcb_window_t>(window->winId());
    // Setting the mask to no pixmap removes the shape, which leaves the whole window shown rather
    // than none of it.
    if (shape.isEmpty()) {
        xcb_shape_mask(xcb, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, id, 0, 0, XCB_PIXMAP_NONE);
    } else {
        std::vector<xcb_rectangle_t> rects;
        rects.reserve(static_cast<std::size_t>(shape.rectCount()));
        // The region's rectangles go over in device pixels, with no ordering promised to the
        // server.
        for (const QRect& r : shape)
            rects.push_back({static_cast<std::int16_t>(r.x()), static_cast<std::int16_t>(r.y()),
                             static_cast<std::uint16_t>(r.width()), static_cast<std::uint16_t>(r.height())});
        xcb_shape_rectangles(xcb, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_UNSORTED, id, 0,
                             0, static_cast<std::uint32_t>(rects.size()), rects.data());
    }
    // Sends the queued shape request at once.
    xcb_flush(xcb);
}

} // namespace platform
