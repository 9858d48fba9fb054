// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModuleReader.h"

#include "GeneralValue.h"
#include "platform/VbError.h"

namespace extractor {

namespace {

std::string withOffset(const std::string& fault, std::uint64_t offset) {
    return fault + " at offset " + std::to_string(offset);
}

std::uint16_t le16(std::string_view bytes, std::size_t pos) {
    return std::uint16_t(std::uint8_t(bytes[pos]) | std::uint8_t(bytes[pos + 1]) << 8);
}

// The length a record announces, for messages: the 16-bit field, or the 32-bit one behind 0xFFFF.
// The caller has made sure the whole frame is there.
std::uint64_t announcedLength(std::string_view bytes, std::size_t pos) {
    std::uint64_t length = le16(bytes, pos + 2);
    if (length == tansy::LongTextMark)
        length = std::uint64_t(le16(bytes, pos + 4)) | std::uint64_t(le16(bytes, pos + 6)) << 16;
    return length;
}

// One text record at `pos`, advancing `pos`; `what` names the record in messages.
std::string readRecord(std::string_view bytes, std::size_t& pos, const std::string& what) {
    const std::size_t start = pos;
    if (bytes.size() - pos < 4)
        throw ModuleError("the file ends inside the frame of " + what + " (" +
                              std::to_string(bytes.size() - pos) + " of its 4 bytes present)",
                          start);
    const std::uint16_t type = le16(bytes, pos);
    if (type != tansy::typecode::Text)
        throw ModuleError(what + " is not a text record (type code " + std::to_string(type) + ")", start);
    try {
        return tansy::readTextRecord(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), pos);
    } catch (const platform::VbError&) {
        const bool longFramed = le16(bytes, start + 2) == tansy::LongTextMark;
        if (longFramed && bytes.size() - start < 8)
            throw ModuleError("the file ends inside the 4-byte length of " + what +
                                  " (behind its long-length mark 0xFFFF): only " +
                                  std::to_string(bytes.size() - start - 4) + " of its 4 bytes remain",
                              start);
        const std::uint64_t left = bytes.size() - start - (longFramed ? 8 : 4);
        throw ModuleError(what + " announces " + std::to_string(announcedLength(bytes, start)) +
                              " bytes but only " + std::to_string(left) +
                              " remain: its length runs past the end",
                          start);
    }
}

} // namespace

ModuleError::ModuleError(const std::string& fault, std::uint64_t offset)
    : std::runtime_error(withOffset(fault, offset)), offset_(offset) {}

ModuleRecords readModule(std::string_view bytes) {
    for (std::size_t i = 0; i < ModuleHeader.size(); ++i) {
        if (i == bytes.size())
            throw ModuleError(
                "truncated header: the file ends after " + std::to_string(i) + " of the 24 header bytes", i);
        if (bytes[i] != ModuleHeader[i])
            throw ModuleError("wrong header: this is not a buddy module (expected \"Mallowkin Buddy File\")",
                              i);
    }

    std::size_t pos = ModuleHeader.size();
    const std::size_t markerAt = pos;
    std::string marker;
    try {
        marker = readRecord(bytes, pos, "the start marker");
    } catch (const ModuleError&) {
        marker.clear();
    }
    if (marker != StartMarker)
        throw ModuleError("no start marker \"[Start]\" behind the header", markerAt);

    ModuleRecords records;
    for (const Slot& slot : slotTable()) {
        const std::string what = "record " + std::to_string(slot.index) + " (" + std::string(slot.tree) + ")";
        if (pos == bytes.size())
            throw ModuleError("the module holds only " + std::to_string(slot.index - 1) + " of its " +
                                  std::to_string(SlotCount) + " records: the file ends before " + what,
                              pos);
        const std::size_t start = pos;
        std::string text = readRecord(bytes, pos, what);
        if (text.empty() || text.front() != '|')
            throw ModuleError(what + " does not start with \"|\"", start);
        text.erase(0, 1);
        records[std::size_t(slot.index - 1)] = std::move(text);
    }
    if (pos != bytes.size())
        throw ModuleError(std::to_string(bytes.size() - pos) + " unexpected bytes after the last record",
                          pos);
    return records;
}

} // namespace extractor
