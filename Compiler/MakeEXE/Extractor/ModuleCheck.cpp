// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModuleCheck.h"

#include "platform/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace extractor {

// Only the asset path's ".gif" ending decides this. Category slots have an empty asset and are
// never pictures.
bool isPictureSlot(const Slot& slot) {
    return slot.asset.ends_with(".gif");
}

std::optional<PictureSize> checkSlotFile(const Slot& slot, std::string_view file, std::uint64_t offset) {
    if (!isPictureSlot(slot))
        return std::nullopt;
    try {
        return decodedGifSize(file);
    } catch (const std::runtime_error& e) {
        // The decoder's text completes "the picture …", so a fault reads e.g. "record 23
        // (Images/Standing/Breathe/0), the picture Images/Normal/Breathe/0.gif, is not a GIF
        // picture at offset N".
        throw ModuleError("record " + std::to_string(slot.index) + " (" + std::string(slot.tree) +
                              "), the picture " + std::string(slot.asset) + ", " + e.what(),
                          offset);
    }
}

bool checkModuleFile(const std::string& path) {
    const platform::RegularFile file(path, O_RDONLY | O_CLOEXEC);
    if (!file.isOpen())
        throw std::runtime_error("the buddy module cannot be read: " + file.failure());
    // pread leaves the file position at 0, so the stream built below still reads the header from
    // the start.
    char header[ModuleHeader.size()];
    ssize_t got = 0;
    do
        got = ::pread(file.fd(), header, sizeof header, 0);
    while (got < 0 && errno == EINTR);
    // A short read or a different header means a program rather than a module, so it is not an
    // error.
    if (got != ssize_t(sizeof header) || std::string_view(header, sizeof header) != ModuleHeader)
        return false;
    ModuleStream stream(file.fd());
    stream.begin();
    for (const Slot& slot : slotTable()) {
        std::uint64_t offset = 0;
        const std::string content = stream.next(slot, &offset);
        // The returned size is not needed here. Only a thrown ModuleError matters.
        checkSlotFile(slot, content, offset);
    }
    stream.end();
    return true;
}

} // namespace extractor
