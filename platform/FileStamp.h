// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// What tells one version of a file from the next: its modification time to the nanosecond and
// its size. Read with one stat(2) and no time-zone work, for caches that look at a file each
// time they hand out what they made from it.
struct FileStamp {
    std::int64_t modifiedNs = 0;
    std::int64_t size = 0;
    bool operator==(const FileStamp&) const = default;
};

// The stamp of the regular file at `path` (links followed); nothing when no regular file is there.
std::optional<FileStamp> fileStamp(const std::string& path);

} // namespace platform
