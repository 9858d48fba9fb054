// SPDX-License-Identifier: GPL-3.0-or-later
#include "Timings.h"

#include <xcb/xcb.h>

#include <fcntl.h>
#include <spawn.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

// The environment handed to posix_spawnp, so the started program inherits this process's
// variables, DISPLAY included.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    // Fractional milliseconds, which the timings print with one decimal.
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return a;
}

std::string textProperty(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property) {
    auto* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, w, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr);
    std::string text;
    if (reply) {
        text.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                    static_cast<std::size_t>(xcb_get_property_value_length(reply)));
        std::free(reply);
    }
    return text;
}

bool titled(xcb_connection_t* c, xcb_window_t w, xcb_atom_t netName, const std::string& title) {
    // Either name property matching is enough, since a program may set only one of them.
    return textProperty(c, w, netName) == title || textProperty(c, w, XCB_ATOM_WM_NAME) == title;
}

// The window titled `title`, 0 while there is none: one the window manager manages, or one that
// places itself (the classic toys do, on the desktop's own top level).
xcb_window_t findWindow(xcb_connection_t* c, xcb_window_t root, xcb_atom_t clientList, xcb_atom_t netName,
                        const std::string& title) {
    xcb_window_t found = 0;
    if (auto* reply = xcb_get_property_reply(
            c, xcb_get_property(c, 0, root, clientList, XCB_ATOM_WINDOW, 0, 1024), nullptr)) {
        const auto* windows = static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
        // The length is in bytes and each window id is 4, e.g. 12 bytes give 3 windows; the
        // request's 1024 limits the list to 1024 windows.
        const int n = xcb_get_property_value_length(reply) / 4;
        for (int i = 0; i < n && !found; ++i) {
            if (titled(c, windows[i], netName, title))
                found = windows[i];
        }
        std::free(reply);
    }
    if (found)
        return found;
    // Fallback when the client list has no match: only direct children of the root with
    // override_redirect set are checked.
    if (auto* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr)) {
        const xcb_window_t* children = xcb_query_tree_children(tree);
        const int n = xcb_query_tree_children_length(tree);
        for (int i = 0; i < n && !found; ++i) {
            auto* attr =
                xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr);
            if (attr && attr->override_redirect && titled(c, children[i], netName, title))
                found = children[i];
            std::free(attr);
        }
        std::free(tree);
    }
    return found;
}

bool viewable(xcb_connection_t* c, xcb_window_t w) {
    auto* attr = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
    // Viewable means mapped with every ancestor mapped too, not merely mapped.
    const bool shown = attr && attr->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(attr);
    return shown;
}

// A picture has been drawn once the window holds a few different colours: before its first
// paint a window shows one colour at most (its background, or the black desktop under it).
bool pictureDrawn(xcb_connection_t* c, xcb_window_t w) {
    auto* geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
    if (!geometry)
        return false;
    // Copied out before the reply is freed, because the image request needs them.
    const std::uint16_t width = geometry->width, height = geometry->height;
    std::free(geometry);
    auto* image = xcb_get_image_reply(
        c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, w, 0, 0, width, height, ~0u), nullptr);
    if (!image)
        return false;
    bool drawn = false;
    if (image->depth == 24 || image->depth == 32) {
        const auto* pixels = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(image));
        const int n = xcb_get_image_data_length(image) / 4;
        std::set<std::uint32_t> colours;
        // The mask drops the top byte, so pixels differing only there are one colour; the scan
        // stops at 3. A window of its background plus black desktop gives 2 colours and stays not
        // drawn.
        for (int i = 0; i < n && colours.size() < 3; ++i)
            colours.insert(pixels[i] & 0xFFFFFF);
        drawn = colours.size() >= 3;
    }
    std::free(image);
    return drawn;
}

} // namespace

int timeFirstFrame(const std::string& title, char** command) {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t clientList = atom(c, "_NET_CLIENT_LIST");
    const xcb_atom_t netName = atom(c, "_NET_WM_NAME");

    // Taken before the spawn, so the time to start the process counts in both printed times.
    const Clock::time_point start = Clock::now();
    // The program's output goes nowhere: it would hold the pipe of whoever reads ours.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // posix_spawnp returns an error number rather than -1, so any nonzero value is a failure.
    const int failed = posix_spawnp(&pid, command[0], &actions, nullptr, command, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed) {
        std::fprintf(stderr, "cannot start %s\n", command[0]);
        return 1;
    }
    xcb_window_t window = 0;
    double mapped = -1;
    // Polls about every millisecond for up to 30 s: the window is searched until found and then
    // kept, its map time is recorded once, and pictures are checked only after mapping.
    while (msSince(start) < 30000) {
        if (!window)
            window = findWindow(c, root, clientList, netName, title);
        if (window && mapped < 0 && viewable(c, window))
            mapped = msSince(start);
        if (mapped >= 0 && pictureDrawn(c, window)) {
            // One line: process id, ms until mapped, ms until the first picture.
            std::printf("%d %.1f %.1f\n", static_cast<int>(pid), mapped, msSince(start));
            xcb_disconnect(c);
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Dashes stand in for the times, so a reader still gets the process id.
    std::printf("%d - -\n", static_cast<int>(pid));
    std::fprintf(stderr, "no picture of \"%s\" within 30 s\n", title.c_str());
    xcb_disconnect(c);
    return 1;
}

namespace {

// The left edge of a window on the screen, its frame included.
int outerLeft(xcb_connection_t* c, xcb_window_t root, xcb_window_t w, int frameLeft) {
    // The window's own origin (inside its frame) in root coordinates, minus the left frame width:
    // dst_x 105 with a 5-pixel frame gives 100.
    auto* origin = xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, w, root, 0, 0), nullptr);
    // A far-off value marks a failed translation.
    const int left = origin ? origin->dst_x - frameLeft : -100000;
    std::free(origin);
    return left;
}

} // namespace

int timeFollow(unsigned long windowId, unsigned long buddyId, int x, int y) {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const auto window = static_cast<xcb_window_t>(windowId), buddy = static_cast<xcb_window_t>(buddyId);
    int frameLeft = 0;
    // _NET_FRAME_EXTENTS holds left, right, top, bottom; only the first, the left width, is used,
    // and only when at least 4 bytes came back.
    if (auto* extents = xcb_get_property_reply(
            c, xcb_get_property(c, 0, window, atom(c, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 0, 4),
            nullptr)) {
        if (xcb_get_property_value_length(extents) >= 4)
            frameLeft = static_cast<int>(*static_cast<const std::uint32_t*>(xcb_get_property_value(extents)));
        std::free(extents);
    }
    // Measured before the move, so success needs the window to have actually moved.
    const int before = outerLeft(c, root, window, frameLeft);
    const Clock::time_point start = Clock::now();
    const std::uint32_t place[] = {static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)};
    // A plain configure request, as a program would send for its own window.
    xcb_configure_window(c, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
    xcb_flush(c);
    while (msSince(start) < 10000) {
        const int left = outerLeft(c, root, window, frameLeft);
        // The buddy is measured with no frame width, so its inner left edge must land on the moved
        // window's outer left edge.
        if (left != before && outerLeft(c, root, buddy, 0) == left) {
            std::printf("%.1f\n", msSince(start));
            xcb_disconnect(c);
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::fprintf(stderr, "the buddy did not follow within 10 s\n");
    xcb_disconnect(c);
    return 1;
}
