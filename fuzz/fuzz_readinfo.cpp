// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary files and markers for ReadInfo: the single-pass search must agree with the
// backward byte-by-byte search, and nothing may read out of bounds.
#include "Class1.h"

#include <cstdio>
#include <string>
#include <unistd.h>

// Writes the remaining bytes to a file and reads it with the chosen marker. The result is checked
// against a plain reference: everything after the last marker whose 1-based start n lies in
// 1..L-m-1.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    // The first byte sets a marker length of 1 to 8.
    const std::size_t markerLength = 1 + data[0] % 8;
    if (size < 1 + markerLength)
        return 0;
    const std::string marker(reinterpret_cast<const char*>(data + 1), markerLength);
    const std::string content(reinterpret_cast<const char*>(data + 1 + markerLength), size - 1 - markerLength);
    static const std::string path = "/tmp/mk-fuzz-readinfo-" + std::to_string(::getpid()) + ".exe";
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(content.data(), 1, content.size(), f);
        std::fclose(f);
    }
    tansy::Class1 c;
    c.setStartInfo(marker);
    const auto got = c.ReadInfo(path);

    std::int64_t expected = 0;
    const auto L = std::int64_t(content.size()), m = std::int64_t(marker.size());
    // Example: content "xxABdata" (L=8) and marker "AB" (m=2). The scan matches at n=3, so
    // expected is 5 and want is "data".
    for (std::int64_t n = L - m - 1; n >= 1 && expected == 0; --n)
        if (content.compare(std::size_t(n - 1), std::size_t(m), marker) == 0)
            expected = n + m;
    const std::string want = expected > 0 ? content.substr(std::size_t(expected - 1)) : std::string();
    if (std::string(got.begin(), got.end()) != want)
        __builtin_trap();
    std::remove(path.c_str());
    return 0;
}
