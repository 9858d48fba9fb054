// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileStamp.h"

#include <sys/stat.h>

namespace platform {

// Stamps only a regular file, following links; a folder, a device or a missing path gives nothing.
std::optional<FileStamp> fileStamp(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    // Seconds and nanoseconds fold into one count: 2 s and 5 ns give 2000000005, so two stamps
    // compare as plain numbers.
    return FileStamp{std::int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
                     std::int64_t(info.st_size)};
}

} // namespace platform
