// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FileDescriptor.h"

#include <string>

namespace platform {

// The read-modify-write of a small text file that several threads, objects and programs share
// (an INI file): each writer holds the lock while it reads the old text and writes the new one,
// and the new text replaces the old one whole.

// Holds the advisory lock (flock) that makes the read-modify-write of one file whole among
// threads, objects and programs: without it, two writers that read the same old text each write
// back only their own change. Every write replaces the file by a new one, so a lock taken on a
// file that was replaced meanwhile is taken again on the file now there. `create` makes a missing
// file (empty) to hold the lock; otherwise a missing file stays unlocked and missing. Where no
// lock can be had, the write goes on without one, as it always did.
class FileWriteLock {
public:
    FileWriteLock(const char* fileName, bool create);

private:
    FileDescriptor file_;
};

// Writes the whole text as the file's new content. The text goes to a temporary file beside the
// file, which then replaces it, so a failed or interrupted write leaves the old content whole.
// Symbolic links are followed: the link stays and its target gets the text. The new file gets the
// old one's mode and owner; where it could not keep the owner, or no temporary file can be made
// there (a writable file in a read-only folder), the file is rewritten in place. With `durable`,
// the text is on the disk before the call returns. False, with errno set, when the text did not
// reach the file.
bool replaceFileText(const char* fileName, const std::string& text, bool durable = false);

} // namespace platform
