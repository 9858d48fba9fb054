// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The client side of in-process servers: what CoCreateInstance and regsvr32 do, from the
// per-user class registry file. Libraries are loaded with dlopen; nothing links against them.

#include "ComTypes.h"

#include <map>
#include <string>
#include <string_view>

namespace tansy::com {

class ComClient {
public:
    explicit ComClient(std::string registryFile);
    ComClient(); // the user's registry file
    // Unloads what can be unloaded; a library with live objects stays loaded.
    ~ComClient();
    ComClient(const ComClient&) = delete;
    ComClient& operator=(const ComClient&) = delete;

    // A CLSID in braces, or the CLSID that a ProgID names (CO_E_CLASSSTRING when none).
    HRESULT clsidFrom(std::string_view progIdOrClsid, CLSID* clsid) const;
    // Loads the class's library (InprocServer32, an absolute path) and asks it for the factory.
    HRESULT getClassObject(REFCLSID clsid, REFIID riid, void** ppv);
    // getClassObject, then IClassFactory::CreateInstance.
    HRESULT createInstance(std::string_view progIdOrClsid, IUnknown* outer, REFIID riid, void** ppv);
    // A function exported by the class's library (loading it), e.g. SysAllocString; null if none.
    void* symbol(REFCLSID clsid, const char* name);
    template <class F> F* function(REFCLSID clsid, const char* name) {
        return reinterpret_cast<F*>(symbol(clsid, name));
    }
    // Unloads every loaded library whose DllCanUnloadNow answers S_OK.
    void freeUnusedLibraries();

    // Calls DllRegisterServer or DllUnregisterServer of a library file, as regsvr32 does.
    static HRESULT registerServer(const std::string& libraryPath, bool install);

private:
    struct Library {
        void* handle = nullptr;
        HRESULT (*getClassObject)(REFCLSID, REFIID, void**) = nullptr;
        HRESULT (*canUnloadNow)() = nullptr;
    };
    HRESULT library(REFCLSID clsid, Library** out);

    std::string registry_;
    std::map<std::string, Library> loaded_; // by path
};

} // namespace tansy::com
