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

// The largest file a buddy reads from a slot: the buddy window reads no larger picture file. A
// record holds "|" and the file, so no record of a module a buddy can use is larger than
// LargestRecordBytes; a larger one is refused before it is read, and a module is read one record
// at a time, so that reading a module never needs much more memory than that.
inline constexpr std::uint64_t LargestSlotFileBytes = std::uint64_t(64) << 20;
inline constexpr std::uint64_t LargestRecordBytes = LargestSlotFileBytes + 1;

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

// A module read from its start, one record at a time: begin() reads the header and the start
// marker right behind it, next() each slot's text record starting with "|" in slot order, and
// end() makes sure nothing follows the last. Any deviation raises ModuleError, naming the fault
// and its offset, before the bytes behind it are read; a record longer than LargestRecordBytes or
// than what is left of the file is refused by its length, without reading it.
class ModuleStream {
public:
    // The bytes of a module held in memory; they must outlive the stream.
    explicit ModuleStream(std::string_view bytes);
    // A module file open for reading at its start (not taken over: the caller closes it).
    explicit ModuleStream(int fd);

    void begin();
    // The file of `slot`, the next slot in record order, without the record's "|"; `offset`, when
    // given, receives the record's offset.
    std::string next(const Slot& slot, std::uint64_t* offset = nullptr);
    void end();

private:
    std::size_t read(char* out, std::size_t wanted);
    std::uint64_t remaining() const;
    std::string readRecord(const std::string& what, std::uint64_t largest);

    std::string_view memory_;
    int fd_ = -1;
    std::uint64_t size_ = 0; // the file's size when it was opened
    std::uint64_t pos_ = 0;
};

// Reads a whole module held in memory through a ModuleStream: a caller that gets records back
// knows the whole file is sound.
ModuleRecords readModule(std::string_view bytes);

} // namespace extractor
