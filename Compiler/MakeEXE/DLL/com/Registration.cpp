// SPDX-License-Identifier: GPL-3.0-or-later
// Self-registration into the per-user class registry file (see ComText.h for its form).

#include "ComText.h"
#include "Tansylib.h"
#include "platform/ProfileApi.h"

#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using tansy::com::DefaultValue;
using tansy::com::guidText;

struct Entry {
    std::string key;  // the key path: one section of the file
    std::string name; // "@" for the key's default value
    std::string value;
};

// The absolute path of this library, found from one of its own functions.
std::string libraryPath() {
    Dl_info info{};
    if (!::dladdr(reinterpret_cast<void*>(&DllRegisterServer), &info) || !info.dli_fname)
        return {};
    char resolved[PATH_MAX];
    return ::realpath(info.dli_fname, resolved) ? std::string(resolved) : std::string();
}

std::vector<Entry> classEntries(const std::string& library) {
    const std::string clsid = "CLSID\\" + guidText(CLSID_Class1);
    return {
        {clsid, DefaultValue, "Class1"},
        {clsid + "\\InprocServer32", DefaultValue, library},
        {clsid + "\\InprocServer32", "ThreadingModel", "Apartment"},
        {clsid + "\\ProgID", DefaultValue, Tansylib_ProgID},
        {clsid + "\\TypeLib", DefaultValue, guidText(LIBID_Tansylib)},
        {std::string(Tansylib_ProgID) + "\\CLSID", DefaultValue, guidText(CLSID_Class1)},
    };
}

std::vector<Entry> typeLibEntries(const std::string& library) {
    // Locale 0 (neutral), then the platform, as type library keys are laid out.
    const std::string version = "TypeLib\\" + guidText(LIBID_Tansylib) + "\\1.0";
    return {
        {version, DefaultValue, "Library for Mallowkin"},
        {version + "\\0\\linux64", DefaultValue, library},
    };
}

bool writeAll(const std::vector<Entry>& entries, const std::string& file) {
    for (const Entry& e : entries)
        if (!WritePrivateProfileStringA(e.key.c_str(), e.name.c_str(), e.value.c_str(), file.c_str()))
            return false;
    return true;
}

} // namespace

HRESULT DllRegisterServer() {
    try {
        const std::string library = libraryPath();
        // A line break would end the value and start an entry of its own in the registry file.
        if (library.empty() || library.find_first_of("\r\n") != std::string::npos)
            return SELFREG_E_CLASS;
        const std::string file = tansy::com::registryFile();
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
        if (ec)
            return SELFREG_E_CLASS;
        if (!writeAll(classEntries(library), file))
            return SELFREG_E_CLASS;
        if (!writeAll(typeLibEntries(library), file))
            return SELFREG_E_TYPELIB;
        return S_OK;
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

HRESULT DllUnregisterServer() {
    try {
        const std::string file = tansy::com::registryFile();
        std::error_code ec;
        if (!std::filesystem::exists(file, ec))
            return S_OK;
        std::vector<Entry> entries = classEntries({});
        const std::vector<Entry> typeLib = typeLibEntries({});
        entries.insert(entries.end(), typeLib.begin(), typeLib.end());
        // Removing a whole key removes its values; a key already gone is fine.
        for (const Entry& e : entries)
            if (!WritePrivateProfileStringA(e.key.c_str(), nullptr, nullptr, file.c_str()))
                return SELFREG_E_CLASS;
        return S_OK;
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}
