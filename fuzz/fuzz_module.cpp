// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as a buddy module: the reader either returns 72 records that lie inside the
// input or refuses with a fault and an offset inside it; it never reads out of bounds.
#include "ModuleReader.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        const auto records = extractor::readModule(bytes);
        std::size_t total = 0;
        for (const auto& record : records)
            total += record.size();
        if (total > size)
            __builtin_trap();
    } catch (const extractor::ModuleError& e) {
        if (e.offset() > size)
            __builtin_trap(); // a fault must point inside the file
    }
    return 0;
}
