// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/WindowPlace.h"

#include "ToolkitEvents.h"

#include <QGuiApplication>
#include <QPoint>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdint>

namespace platform {

namespace {

xcb_connection_t* toolkitConnection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

} // namespace

bool movePlaceOnly(QWidget* window, const QPoint& topLeft) {
    // Logical and device pixels are the same only at a ratio of 1; elsewhere the toolkit's
    // rounding, which also places its screens, is the one to follow.
    if (!window || !window->isWindow() || !window->isVisible() || window->isMinimized() ||
        !window->internalWinId() || window->devicePixelRatioF() != 1.0)
        return false;
    // A window that goes over to another screen is moved by the toolkit, which then knows the
    // screen it is on and draws it for that one.
    const QScreen* to = QGuiApplication::screenAt(QRect(topLeft, window->size()).center());
    if (!to || to != window->screen())
        return false;
    xcb_connection_t* xcb = toolkitConnection();
    if (!xcb)
        return false;
    const auto id = static_cast<xcb_window_t>(window->internalWinId());
    // On the toolkit's connection, so that the move keeps its order among the toolkit's own
    // requests about the window, and follows the word that keeps the news from the toolkit.
    toolkitHears(xcb, id, XCB_EVENT_MASK_STRUCTURE_NOTIFY, false);
    // The window manager reads the place as the toolkit asks it to: the window's own corner
    // (static gravity, in the size hints it set).
    const std::int32_t values[] = {topLeft.x(), topLeft.y()};
    xcb_configure_window(xcb, id, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
    xcb_flush(xcb);
    return true;
}

void toolkitHearsPlace(QWidget* window) {
    xcb_connection_t* xcb = toolkitConnection();
    if (!window || !xcb || !window->internalWinId())
        return;
    toolkitHears(xcb, static_cast<xcb_window_t>(window->internalWinId()), XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                 true);
    xcb_flush(xcb);
}

} // namespace platform
