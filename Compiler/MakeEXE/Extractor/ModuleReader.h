// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SlotTable.h"

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace extractor {

// The first 24 bytes of every buddy module.
inline constexpr std::string_view ModuleHeader{"Mallowkin Buddy File\r\n\0\0", 24};
inline constexpr std::string_view StartMarker = "[Start]";

// A module that cannot be unpacked: what is wrong and the byte offset where it shows.
class ModuleError : public std::runtime_error {
public:
    ModuleError(const std::string& fault, std::uint64_t offset);
    std::uint64_t offset() const { return offset_; }

private:
    std::uint64_t offset_;
};

// The content of each slot's file, in slot order (element 0 is slot 1), without the record's "|".
using ModuleRecords = std::array<std::string, SlotCount>;

// Reads a whole module: the header, the start marker right behind it, and exactly one text record
// per slot starting with "|", nothing after the last. Any deviation raises ModuleError, so a
// caller that gets records back knows the whole file is sound before it writes anything.
ModuleRecords readModule(std::string_view bytes);

} // namespace extractor
