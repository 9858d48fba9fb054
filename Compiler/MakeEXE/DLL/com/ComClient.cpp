// SPDX-License-Identifier: GPL-3.0-or-later
#include "ComClient.h"

#include "ComText.h"
#include "platform/ProfileApi.h"

#include <dlfcn.h>
#include <vector>

namespace tansy::com {

namespace {

// Reads the "@" entry of the section named by key, that is, the key's default value. The default
// argument is null, and the returned count, not a terminator, sets the result's length within the
// 4096-byte buffer.
std::string defaultValueOf(const std::string& key, const std::string& file) {
    std::vector<char> buffer(4096);
    const auto n = GetPrivateProfileStringA(key.c_str(), DefaultValue, nullptr, buffer.data(),
                                            std::uint32_t(buffer.size()), file.c_str());
    return std::string(buffer.data(), n);
}

} // namespace

ComClient::ComClient(std::string registryFile) : registry_(std::move(registryFile)) {}
// Delegates with the per-user path that registryFile() builds from the environment.
ComClient::ComClient() : ComClient(registryFile()) {}
// Libraries whose DllCanUnloadNow does not answer S_OK stay loaded after this, with their handles
// no longer kept anywhere.
ComClient::~ComClient() {
    freeUnusedLibraries();
}

// A braced text is only parsed. Any other non-empty text is taken as a ProgID: for "App.Class" the
// default value of section "App.Class\CLSID" is read and parsed. A malformed braced text is never
// looked up and ends in CO_E_CLASSSTRING.
HRESULT ComClient::clsidFrom(std::string_view name, CLSID* clsid) const {
    if (!clsid)
        return E_POINTER;
    *clsid = IID_NULL;
    std::optional<GUID> found = parseGuid(name);
    if (!found && !name.empty() && name.front() != '{')
        found = parseGuid(defaultValueOf(std::string(name) + "\\CLSID", registry_));
    if (!found)
        return CO_E_CLASSSTRING;
    *clsid = *found;
    return S_OK;
}

// Finds InprocServer32 under "CLSID\{...}", using guidText's upper-case form, and loads each path
// once. *out points into loaded_; std::map keeps that address stable until freeUnusedLibraries
// erases the entry.
HRESULT ComClient::library(REFCLSID clsid, Library** out) {
    *out = nullptr;
    const std::string path = defaultValueOf("CLSID\\" + guidText(clsid) + "\\InprocServer32", registry_);
    if (path.empty())
        return REGDB_E_CLASSNOTREG;
    // Only an absolute path: a bare or relative name would be looked up in the library search
    // path or the current folder, and could load some other file of that name.
    if (path.front() != '/')
        return CO_E_DLLNOTFOUND;
    // Keyed by path, so several CLSIDs served by one file share a single handle.
    auto it = loaded_.find(path);
    if (it == loaded_.end()) {
        Library lib;
        lib.handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!lib.handle)
            return CO_E_DLLNOTFOUND;
        lib.getClassObject =
            reinterpret_cast<decltype(lib.getClassObject)>(::dlsym(lib.handle, "DllGetClassObject"));
        lib.canUnloadNow =
            reinterpret_cast<decltype(lib.canUnloadNow)>(::dlsym(lib.handle, "DllCanUnloadNow"));
        // Both exports are required. A library lacking either one is closed at once and never
        // cached.
        if (!lib.getClassObject || !lib.canUnloadNow) {
            ::dlclose(lib.handle);
            return CO_E_ERRORINDLL;
        }
        it = loaded_.emplace(path, lib).first;
    }
    *out = &it->second;
    return S_OK;
}

HRESULT ComClient::getClassObject(REFCLSID clsid, REFIID riid, void** ppv) {
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    Library* lib = nullptr;
    if (const HRESULT hr = library(clsid, &lib); FAILED(hr))
        return hr;
    return lib->getClassObject(clsid, riid, ppv);
}

HRESULT ComClient::createInstance(std::string_view name, IUnknown* outer, REFIID riid, void** ppv) {
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    CLSID clsid;
    if (const HRESULT hr = clsidFrom(name, &clsid); FAILED(hr))
        return hr;
    IClassFactory* factory = nullptr;
    if (const HRESULT hr = getClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory));
        FAILED(hr))
        return hr;
    const HRESULT hr = factory->CreateInstance(outer, riid, ppv);
    factory->Release();
    return hr;
}

// Loads the library as getClassObject does, so a later freeUnusedLibraries that unloads it also
// invalidates the returned pointer.
void* ComClient::symbol(REFCLSID clsid, const char* name) {
    Library* lib = nullptr;
    if (FAILED(library(clsid, &lib)))
        return nullptr;
    return ::dlsym(lib->handle, name);
}

void ComClient::freeUnusedLibraries() {
    // erase returns the following iterator, which keeps the loop valid while entries are removed.
    for (auto it = loaded_.begin(); it != loaded_.end();) {
        if (it->second.canUnloadNow() == S_OK) {
            ::dlclose(it->second.handle);
            it = loaded_.erase(it);
        } else {
            ++it;
        }
    }
}

// Passes the given path straight to dlopen, without library()'s absolute-path check and without
// touching loaded_. The handle is closed as soon as the entry returns.
HRESULT ComClient::registerServer(const std::string& libraryPath, bool install) {
    void* handle = ::dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return CO_E_DLLNOTFOUND;
    using Entry = HRESULT (*)();
    auto entry =
        reinterpret_cast<Entry>(::dlsym(handle, install ? "DllRegisterServer" : "DllUnregisterServer"));
    // A missing entry point yields CO_E_ERRORINDLL, and the library is still closed.
    const HRESULT hr = entry ? entry() : CO_E_ERRORINDLL;
    ::dlclose(handle);
    return hr;
}

} // namespace tansy::com
