// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChildSignals.h"

#include <csignal>
#include <initializer_list>

namespace platform {

ChildSignals::ChildSignals(short flags) {
    posix_spawnattr_init(&attr_);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    // Each of these returns to its default action in the child, so a signal ignored here is not
    // ignored there.
    for (int s : {SIGPIPE, SIGINT, SIGTERM, SIGCHLD, SIGHUP})
        sigaddset(&defaults, s);
    posix_spawnattr_setsigmask(&attr_, &none);
    posix_spawnattr_setsigdefault(&attr_, &defaults);
    // The mask and default sets take effect only with these flags; the caller's flags are added
    // alongside.
    posix_spawnattr_setflags(&attr_,
                             static_cast<short>(POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | flags));
}

ChildSignals::~ChildSignals() {
    posix_spawnattr_destroy(&attr_);
}

} // namespace platform
