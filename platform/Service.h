// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cassert>
#include <memory>
#include <utility>

namespace platform {

// Base of every platform service: one process-wide instance per interface,
// installed at start-up (the real backend) or by a test (a fake).
// Adding a service is a new interface deriving from Service<Itself>; nothing else changes.
template <class Interface> class Service {
public:
    virtual ~Service() = default;

    static Interface& get() {
        assert(slot() && "platform service used before it was installed");
        return *slot();
    }
    static bool installed() { return slot() != nullptr; }

    // Installs `next` and hands back the one it replaces, so a test can restore it.
    static std::unique_ptr<Interface> install(std::unique_ptr<Interface> next) {
        std::swap(slot(), next);
        return next;
    }

private:
    static std::unique_ptr<Interface>& slot() {
        static std::unique_ptr<Interface> instance;
        return instance;
    }
};

} // namespace platform
