// SPDX-License-Identifier: GPL-3.0-or-later
// Object counting, the class factory and the entry points that hand out objects.

#include "ServerModule.h"

#include "Class1Object.h"

#include <new>

namespace tansy::com {

namespace {

// Objects this library created and that are still alive; together with serverLocks this decides
// whether DllCanUnloadNow allows the unload.
std::atomic<long> liveObjects{0};
std::atomic<long> serverLocks{0};

// A factory counts as a live object for its whole life, so a client holding only the factory still
// keeps the library loaded.
class Class1Factory final : public IClassFactory, public ServerObject {
public:
    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv)
            return E_POINTER;
        // IUnknown is answered with the IClassFactory pointer too, so both queries give the same
        // identity pointer.
        if (riid == IID_IUnknown || riid == IID_IClassFactory) {
            *ppv = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return addRef(); }
    ULONG Release() override { return release(); }

    HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        // Aggregation is not supported, so any outer object is refused before an object is made.
        if (outer)
            return CLASS_E_NOAGGREGATION;
        auto* object = new (std::nothrow) Class1Object();
        if (!object)
            return E_OUTOFMEMORY;
        const HRESULT hr = object->QueryInterface(riid, ppv);
        object->Release(); // the caller's reference, if any, now keeps it
        return hr;
    }
    HRESULT LockServer(BOOL lock) override {
        lockServer(lock != 0);
        return S_OK;
    }
};

} // namespace

void objectCreated() {
    ++liveObjects;
}
void objectDestroyed() {
    --liveObjects;
}
void lockServer(bool lock) {
    if (lock) {
        ++serverLocks;
        return;
    }
    // An unlock without a lock is ignored rather than letting the count go below zero.
    long held = serverLocks.load();
    // On failure compare_exchange_weak reloads held, so a concurrent change is retried; the loop
    // ends once the decrement succeeds or the count is seen at zero.
    while (held > 0 && !serverLocks.compare_exchange_weak(held, held - 1)) {
    }
}
bool serverInUse() {
    return liveObjects > 0 || serverLocks > 0;
}

} // namespace tansy::com

// Each call makes a new factory whose reference count starts at 1; that reference is dropped after
// QueryInterface, so on success only the caller's reference keeps it and on failure it deletes
// itself.
HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv) {
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (!(rclsid == CLSID_Class1))
        return CLASS_E_CLASSNOTAVAILABLE;
    auto* factory = new (std::nothrow) tansy::com::Class1Factory();
    if (!factory)
        return E_OUTOFMEMORY;
    const HRESULT hr = factory->QueryInterface(riid, ppv);
    factory->Release();
    return hr;
}

// S_FALSE while any counted object lives or a LockServer lock is held.
HRESULT DllCanUnloadNow() {
    return tansy::com::serverInUse() ? S_FALSE : S_OK;
}
