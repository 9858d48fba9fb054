// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/WindowPlace.h"

#include <QGuiApplication>
#include <QPoint>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdint>

namespace platform {

bool movePlaceOnly(QWidget* window, const QPoint& topLeft) {
    // Logical and device pixels are the same only at a ratio of 1; elsewhere the toolkit's
    // rounding, which also places its screens, is the one to follow.
    if (!window || !window->isWindow() || !window->isVisible() || window->isMinimized() ||
        !window->internalWinId() || window->devicePixelRatioF() != 1.0)
        return false;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* xcb = x11 ? x11->connection() : nullptr;
    if (!xcb)
        return false;
    // On the toolkit's connection, so that the move keeps its order among the toolkit's own
    // requests about the window. The window manager reads the place as the toolkit asks it to:
    // the window's own corner (static gravity, in the size hints it set).
    const std::int32_t values[] = {topLeft.x(), topLeft.y()};
    xcb_configure_window(xcb, static_cast<xcb_window_t>(window->internalWinId()),
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
    xcb_flush(xcb);
    return true;
}

} // namespace platform
