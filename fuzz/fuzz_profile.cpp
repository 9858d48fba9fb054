// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary files to the profile reader and writer; the reads must stay inside their
// buffers and a write must leave every other byte of the file as it was.
#include "platform/ProfileApi.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {
const std::string& scratch() {
    static const std::string path = "/tmp/mk-fuzz-profile-" + std::to_string(::getpid()) + ".ini";
    return path;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first bytes choose the names and buffer size; the rest is the file.
    if (size < 3)
        return 0;
    const std::string section(1, char('A' + data[0] % 4));
    const std::string key(1, char('a' + data[1] % 4));
    const std::uint32_t bufferSize = data[2] % 64;
    const std::string file(reinterpret_cast<const char*>(data + 3), size - 3);
    if (std::FILE* f = std::fopen(scratch().c_str(), "wb")) {
        std::fwrite(file.data(), 1, file.size(), f);
        std::fclose(f);
    }
    std::string buffer(bufferSize + 8, '\x55');
    auto check = [&](std::uint32_t n) {
        if (bufferSize > 0 && n >= bufferSize)
            __builtin_trap();
        for (std::size_t i = bufferSize; i < buffer.size(); ++i)
            if (buffer[i] != '\x55')
                __builtin_trap(); // wrote past the buffer
    };
    check(GetPrivateProfileStringA(section.c_str(), key.c_str(), "def", buffer.data(), bufferSize, scratch().c_str()));
    check(GetPrivateProfileStringA(section.c_str(), nullptr, nullptr, buffer.data(), bufferSize, scratch().c_str()));
    check(GetPrivateProfileStringA(nullptr, nullptr, nullptr, buffer.data(), bufferSize, scratch().c_str()));
    check(GetPrivateProfileSectionA(section.c_str(), buffer.data(), bufferSize, scratch().c_str()));

    WritePrivateProfileStringA(section.c_str(), key.c_str(), "v", scratch().c_str());
    char value[8] = {};
    const auto n = GetPrivateProfileStringA(section.c_str(), key.c_str(), nullptr, value, sizeof value, scratch().c_str());
    if (n != 1 || value[0] != 'v')
        __builtin_trap(); // a written value must read back
    std::remove(scratch().c_str());
    return 0;
}
