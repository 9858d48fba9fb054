// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/FileDescriptor.h"

#include <string>

namespace builder {

// The module while it is written: a hidden file beside the target, ".NAME.XXXXXX" for a target
// named NAME, that takes the target's name when complete and is removed otherwise.
//
// Its writer holds an advisory lock (flock) on it for as long as it lives, so such a file that
// nobody holds locked was left by a writer that is gone (killed, or the machine stopped): each new
// one first removes those of its own target. SIGTERM, SIGHUP and SIGINT remove it, and the program
// then ends as the signal would have ended it (a signal the program ignores stays ignored). One at
// a time in a program.
class TempModule {
public:
    explicit TempModule(const std::string& target);
    ~TempModule();
    TempModule(const TempModule&) = delete;
    TempModule& operator=(const TempModule&) = delete;

    bool created() const { return file_.valid(); }
    const std::string& path() const { return path_; }
    // The errno value of what failed when it could not be made or committed.
    int error() const { return error_; }

    // Makes the module's bytes durable, then gives it the target's name; a link there is
    // replaced, never written through. False when the file is no longer there under its name.
    bool commit();
    void discard();

private:
    bool stillAtPath() const;

    std::string target_;
    std::string path_;
    platform::FileDescriptor file_; // open and locked while the file is ours
    int error_ = 0;
};

// Removes the temporary modules of `target` whose writers are gone: in the target's folder, the
// files named exactly as TempModule names them for that target, that are plain files (no link
// is followed) owned by this user, and that no one holds locked. Returns how many went.
int removeStaleTempModules(const std::string& target);

} // namespace builder
