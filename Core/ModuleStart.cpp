// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModuleStart.h"

#include "ModuleReader.h"

#include "platform/RegularFile.h"
#include "platform/VbError.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace mallowkin {

namespace {

// The first `size` bytes of a file, fewer when it is shorter or cannot be read. Read with the
// system's calls: a C++ file stream would set up the stream locale for this one look. A module
// that is no regular file is refused before it is opened: opening a FIFO would wait for a writer
// for good, with the one-instance lock held.
std::string startOf(const std::string& path, std::size_t size) {
    std::string start(size, '\0');
    const platform::RegularFile file(path, O_RDONLY);
    if (!file.notRegular().empty())
        throw platform::VbError::forFile(path, 0, file.notRegular());
    std::size_t done = 0;
    while (file.isOpen() && done < size) {
        const ssize_t n = ::read(file.fd(), start.data() + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    start.resize(done);
    return start;
}

} // namespace

ModuleCommand moduleCommand(const std::string& extractor, const std::string& modulePath) {
    if (startOf(modulePath, extractor::ModuleHeader.size()) == extractor::ModuleHeader)
        return {extractor, {modulePath, "-Extract"}};
    return {modulePath, {"-Extract"}};
}

bool isPlainModuleName(const std::string& name) {
    // Dots inside a name ("Raven..2.exe") lead nowhere; only a separator or a name that is
    // itself a folder reference leaves the Buddies folder.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

} // namespace mallowkin
