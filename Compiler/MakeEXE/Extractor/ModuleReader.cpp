// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModuleReader.h"

#include "GeneralValue.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace extractor {

namespace {

// Every ModuleError text ends with its offset, e.g. "wrong header: … at offset 3".
std::string withOffset(const std::string& fault, std::uint64_t offset) {
    return fault + " at offset " + std::to_string(offset);
}

std::uint32_t le16(const char* bytes) {
    return std::uint32_t(std::uint8_t(bytes[0])) | std::uint32_t(std::uint8_t(bytes[1])) << 8;
}

} // namespace

ModuleError::ModuleError(const std::string& fault, std::uint64_t offset)
    : std::runtime_error(withOffset(fault, offset)), offset_(offset) {}

ModuleStream::ModuleStream(std::string_view bytes) : memory_(bytes), size_(bytes.size()) {}

// The size is taken once, with a negative value clamped to 0. remaining() measures against it, so
// an oversized record is refused before any allocation.
ModuleStream::ModuleStream(int fd) : fd_(fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        throw std::runtime_error("the buddy module cannot be read: " + std::string(std::strerror(errno)));
    size_ = std::uint64_t(std::max<off_t>(st.st_size, 0));
}

// In memory mode, copies at most what is left. In file mode, loops until `wanted` bytes arrive or
// end of file, retrying on EINTR. `pos_` advances by what was actually got, so callers compare the
// return value to `wanted`.
std::size_t ModuleStream::read(char* out, std::size_t wanted) {
    std::size_t got = 0;
    if (fd_ < 0) {
        got = std::size_t(std::min<std::uint64_t>(wanted, remaining()));
        std::memcpy(out, memory_.data() + pos_, got);
    } else {
        while (got < wanted) {
            const ssize_t n = ::read(fd_, out + got, wanted - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                throw ModuleError("the buddy module cannot be read: " + std::string(std::strerror(errno)),
                                  pos_ + got);
            if (n == 0)
                break;
            got += std::size_t(n);
        }
    }
    pos_ += got;
    return got;
}

std::uint64_t ModuleStream::remaining() const {
    // Saturates at 0, since a file that grew can be read past its size at opening.
    return size_ > pos_ ? size_ - pos_ : 0;
}

// One text record, `what` in messages: the type code 8, the length in 2 bytes (0xFFFF: in the 4
// bytes behind), then the bytes.
std::string ModuleStream::readRecord(const std::string& what, std::uint64_t largest) {
    // Faults are reported at the start of the record's frame, not where reading stopped.
    const std::uint64_t start = pos_;
    char frame[4];
    if (const std::size_t got = read(frame, 4); got < 4)
        throw ModuleError("the file ends inside the frame of " + what + " (" + std::to_string(got) +
                              " of its 4 bytes present)",
                          start);
    if (const std::uint32_t type = le16(frame); type != tansy::typecode::Text)
        throw ModuleError(what + " is not a text record (type code " + std::to_string(type) + ")", start);
    std::uint64_t length = le16(frame + 2);
    // With the mark, the 4 bytes behind hold the length. The bytes 70 11 01 00 give 0x1170 | 1 <<
    // 16 = 70000.
    if (length == tansy::LongTextMark) {
        char longLength[4];
        if (const std::size_t got = read(longLength, 4); got < 4)
            throw ModuleError("the file ends inside the 4-byte length of " + what +
                                  " (behind its long-length mark 0xFFFF): only " + std::to_string(got) +
                                  " of its 4 bytes remain",
                              start);
        length = le16(longLength) | std::uint64_t(le16(longLength + 2)) << 16;
    }
    // The bound is checked before any allocation, so a forged length cannot make the reader
    // reserve gigabytes.
    if (length > largest)
        throw ModuleError(what + " announces " + std::to_string(length) + " bytes, more than the " +
                              std::to_string(largest) + " a record of a buddy module can hold",
                          start);
    auto pastTheEnd = [&](std::uint64_t left) {
        return ModuleError(what + " announces " + std::to_string(length) + " bytes but only " +
                               std::to_string(left) + " remain: its length runs past the end",
                           start);
    };
    // This check is against the size found at opening. The read below still catches a file that
    // shrank since then.
    if (length > remaining())
        throw pastTheEnd(remaining());
    std::string text(std::size_t(length), '\0');
    if (const std::size_t got = read(text.data(), text.size()); got < text.size())
        throw pastTheEnd(got);
    return text;
}

void ModuleStream::begin() {
    char header[ModuleHeader.size()];
    const std::size_t got = read(header, sizeof header);
    // Comparing byte by byte gives the offset of the first missing or wrong byte. The `i == got`
    // test comes first because bytes past `got` were never filled.
    for (std::size_t i = 0; i < ModuleHeader.size(); ++i) {
        if (i == got)
            throw ModuleError(
                "truncated header: the file ends after " + std::to_string(i) + " of the 24 header bytes", i);
        if (header[i] != ModuleHeader[i])
            throw ModuleError("wrong header: this is not a buddy module (expected \"Mallowkin Buddy File\")",
                              i);
    }
    const std::uint64_t markerAt = pos_;
    std::string marker;
    // Any fault in the marker record, including one longer than the 7 bytes of "[Start]", is
    // reported the same way at the marker's offset.
    try {
        marker = readRecord("the start marker", StartMarker.size());
    } catch (const ModuleError&) {
        marker.clear();
    }
    if (marker != StartMarker)
        throw ModuleError("no start marker \"[Start]\" behind the header", markerAt);
}

std::string ModuleStream::next(const Slot& slot, std::uint64_t* offset) {
    const std::string what = "record " + std::to_string(slot.index) + " (" + std::string(slot.tree) + ")";
    const std::uint64_t start = pos_;
    // The offset is set before anything can throw, so a caller's error handler sees the failing
    // record's start.
    if (offset)
        *offset = start;
    // Reports the number of complete records. A file ending before record 5 "holds only 4 of its
    // 72 records".
    if (remaining() == 0)
        throw ModuleError("the module holds only " + std::to_string(slot.index - 1) + " of its " +
                              std::to_string(SlotCount) + " records: the file ends before " + what,
                          start);
    std::string text = readRecord(what, LargestRecordBytes);
    // An empty record also fails here, since even an empty slot file is stored as "|".
    if (text.empty() || text.front() != '|')
        throw ModuleError(what + " does not start with \"|\"", start);
    text.erase(0, 1);
    return text;
}

// Leftover bytes are measured against the size at opening. For a file they are measured again by a
// fresh fstat, so growth after opening also counts.
void ModuleStream::end() {
    std::uint64_t extra = remaining();
    if (fd_ >= 0) {
        // A file that grew while it was read shows it here.
        struct stat st {};
        if (::fstat(fd_, &st) == 0 && std::uint64_t(st.st_size) > pos_)
            extra = std::uint64_t(st.st_size) - pos_;
    }
    if (extra != 0)
        throw ModuleError(std::to_string(extra) + " unexpected bytes after the last record", pos_);
}

ModuleRecords readModule(std::string_view bytes) {
    ModuleStream stream(bytes);
    stream.begin();
    ModuleRecords records;
    for (const Slot& slot : slotTable())
        records[std::size_t(slot.index - 1)] = stream.next(slot);
    stream.end();
    return records;
}

} // namespace extractor
