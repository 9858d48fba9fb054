// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <sys/types.h>

namespace platform {

// Every file the programs read or write is a regular file. A FIFO, a device, a socket or a folder
// in its place is refused, and finding that out never blocks: the path is looked at before it is
// opened, the open itself does not wait (O_NONBLOCK), and the open file is looked at again.

// What stands at `path`, in words ("a FIFO", "a folder", ...), when it is there and is not a
// regular file; empty for a regular file and for a path where nothing is. Links are followed.
std::string notRegularFile(const std::string& path);

// The reason a file cannot be used, in one line that names it: "'<path>' is a FIFO, not a regular
// file", or the system's words for `error`.
std::string fileFailure(const std::string& path, int error, const std::string& notRegular = {});

// Reads the open file `fd` from where it stands to its end into `out`, but no more than `largest`
// bytes: what stands behind them is not read. Returns 0 when done, -1 when the file holds more
// than `largest` bytes, or the errno of a read that failed.
int readToEnd(int fd, std::string& out, std::size_t largest);

// A regular file opened with open(2). O_TRUNC is applied only once the file is known to be regular;
// O_NOFOLLOW refuses a link at `path` itself.
class RegularFile {
public:
    RegularFile(const std::string& path, int flags, mode_t mode = 0666);
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    // The errno of a failed open; 0 when it opened or when it was refused for its kind.
    int error() const { return error_; }
    // What stood there instead of a regular file, or empty.
    const std::string& notRegular() const { return notRegular_; }
    // Why it did not open, naming the file; empty when it opened.
    std::string failure() const;
    // Hands the open descriptor over to the caller, who closes it.
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    // Closes the file now; false when the close reports an error (a write that did not land).
    bool close();

private:
    std::string path_;
    int fd_ = -1;
    int error_ = 0;
    std::string notRegular_;
};

} // namespace platform
