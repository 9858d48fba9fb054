// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <spawn.h>

namespace platform {

// Spawn attributes for a program this one starts: it begins with the default handling of the
// signals this program may have changed (broken pipe, interrupt, end, child ended, hang-up) and
// nothing blocked, whatever this program has set up for itself. `flags` adds further
// POSIX_SPAWN_* flags whose attributes the caller sets.
class ChildSignals {
public:
    explicit ChildSignals(short flags = 0);
    ~ChildSignals();
    ChildSignals(const ChildSignals&) = delete;
    ChildSignals& operator=(const ChildSignals&) = delete;

    posix_spawnattr_t* get() { return &attr_; }

private:
    posix_spawnattr_t attr_;
};

} // namespace platform
