// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Internal to the server: the count that DllCanUnloadNow answers from, and the error objects.

#include "ComTypes.h"

#include <atomic>
#include <string>

namespace tansy::com {

// Every object this library hands out (class factories, Class1 objects, error objects) counts
// from construction to destruction; LockServer adds locks. The library may be unloaded only when
// both are zero, since each live object's vtable points into it.
void objectCreated();
void objectDestroyed();
void lockServer(bool lock);
bool serverInUse();

// A counted object with a thread-safe reference count that deletes itself at the last Release.
class ServerObject {
public:
    ServerObject() { objectCreated(); }
    virtual ~ServerObject() { objectDestroyed(); }
    ServerObject(const ServerObject&) = delete;
    ServerObject& operator=(const ServerObject&) = delete;

protected:
    ULONG addRef() { return ++refs_; }
    ULONG release() {
        const ULONG left = --refs_;
        if (left == 0)
            delete this;
        return left;
    }

private:
    std::atomic<ULONG> refs_{1};
};

// Makes an error object and makes it the calling thread's current one (SetErrorInfo).
void setErrorInfo(const IID& iid, const std::string& source, const std::string& description,
                  DWORD helpContext) noexcept;

} // namespace tansy::com
