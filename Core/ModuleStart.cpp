#include "ModuleStart.h"

#include "ModuleReader.h"

#include "platform/FileDescriptor.h"

#include <cerrno>
#include <fcntl.h>

namespace mallowkin {

namespace {

// The first `size` bytes of a file, fewer when it is shorter or cannot be read. Read with the
// system's calls: a C++ file stream would set up the stream locale for this one look.
std::string startOf(const std::string& path, std::size_t size) {
    std::string start(size, '\0');
    const platform::FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    std::size_t done = 0;
    while (file.valid() && done < size) {
        const ssize_t n = ::read(file.get(), start.data() + done, size - done);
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
