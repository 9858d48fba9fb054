// SPDX-License-Identifier: GPL-3.0-or-later
#include "XkbKeyboardIndicators.h"

#include <xcb/xcb.h>
// xkb.h names a struct member "explicit"; it is not a C++ header as it stands.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include <cstdlib>
#include <cstring>
#include <memory>

namespace platform {

namespace {

// Frees xcb replies, which the library allocates with malloc, when a Reply goes out of scope.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <class T> using Reply = std::unique_ptr<T, FreeDeleter>;

// Interns with only_if_exists set, so a name the server does not know yet gives XCB_ATOM_NONE
// instead of being created; a failed reply gives NONE too.
xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    Reply<xcb_intern_atom_reply_t> r(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, std::uint16_t(std::strlen(name)), name), nullptr));
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

} // namespace

// Only a connection that ready() kept is closed here; one that failed there was disconnected at
// once.
XkbKeyboardIndicators::~XkbKeyboardIndicators() {
    if (connection_)
        xcb_disconnect(connection_);
}

// Tried once: later calls only report whether the first one kept a connection, so a failed open is
// never retried.
bool XkbKeyboardIndicators::ready() {
    if (tried_)
        return connection_ != nullptr;
    tried_ = true;
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        return false;
    // xcb_connect returns a connection object even when it fails, so its error state is checked
    // and the object disconnected.
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return false;
    }
    Reply<xcb_xkb_use_extension_reply_t> use(xcb_xkb_use_extension_reply(
        c, xcb_xkb_use_extension(c, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION), nullptr));
    if (!use || !use->supported) {
        xcb_disconnect(c);
        return false;
    }
    connection_ = c;

    // Which indicator bit carries which light: the names list one atom per bit that is set in
    // the reply's `indicators` mask, lowest bit first.
    const xcb_xkb_get_names_cookie_t cookie =
        xcb_xkb_get_names(c, XCB_XKB_ID_USE_CORE_KBD, XCB_XKB_NAME_DETAIL_INDICATOR_NAMES);
    Reply<xcb_xkb_get_names_reply_t> names(xcb_xkb_get_names_reply(c, cookie, nullptr));
    // Without names the default bits (Caps 0, Num 1) stay, and the connection is still used.
    if (!names)
        return true;
    xcb_xkb_get_names_value_list_t list{};
    xcb_xkb_get_names_value_list_unpack(
        xcb_xkb_get_names_value_list(names.get()), names->nTypes, names->indicators, names->virtualMods,
        names->groupNames, names->nKeys, names->nKeyAliases, names->nRadioGroups, names->which, &list);
    if (!list.indicatorNames)
        return true;
    const xcb_atom_t caps = atom(c, "Caps Lock"), num = atom(c, "Num Lock");
    // `n` counts the set bits passed so far and indexes the atom list: indicators 0b101 gives list
    // entry 0 to bit 0 and entry 1 to bit 2.
    int n = 0;
    for (int bit = 0; bit < 32; ++bit) {
        if (!(names->indicators & (1u << bit)))
            continue;
        const xcb_atom_t name = list.indicatorNames[n++];
        // The NONE check keeps an unknown "Caps Lock" atom from matching an unnamed indicator.
        if (name != XCB_ATOM_NONE && name == caps)
            capsBit_ = 1u << bit;
        if (name != XCB_ATOM_NONE && name == num)
            numBit_ = 1u << bit;
    }
    return true;
}

// One round trip per call; 0, all lights off, without a connection or a reply.
std::uint32_t XkbKeyboardIndicators::state() {
    if (!ready())
        return 0;
    Reply<xcb_xkb_get_indicator_state_reply_t> r(xcb_xkb_get_indicator_state_reply(
        connection_, xcb_xkb_get_indicator_state(connection_, XCB_XKB_ID_USE_CORE_KBD), nullptr));
    return r ? r->state : 0;
}

bool XkbKeyboardIndicators::capsLock() {
    return state() & capsBit_;
}
bool XkbKeyboardIndicators::numLock() {
    return state() & numBit_;
}

} // namespace platform
