// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The transient files a program writes for itself (the about window's credits and music) live in
// its private folder. They are made anew, never through a name someone else prepared: a link
// standing there is neither followed nor removed, nor is a FIFO opened.

// Creates `path` holding `bytes`, readable by the user only (O_CREAT|O_EXCL|O_NOFOLLOW). A regular
// file of that name left from an earlier run is replaced; anything else there (a symbolic link, a
// FIFO, a folder) is left as it is and refused.
struct OwnFileWrite {
    std::string failure;    // why it was not written, naming the file; empty when it was
    std::string notRegular; // what stands there instead, when that was the reason ("a FIFO")
    bool written() const { return failure.empty(); }
};
OwnFileWrite createOwnFile(const std::string& path, std::string_view bytes);

// Whether `path` is a regular file itself, not a link to one.
bool isOwnFile(const std::string& path);

// Opens `path` for reading when it is a regular file itself, without waiting on anything else; the
// descriptor, which the caller closes, or -1.
int openOwnFile(const std::string& path);

// Removes `path` when it is a regular file; a link or anything else there stays. False when
// nothing was removed.
bool removeOwnFile(const std::string& path);

} // namespace platform
