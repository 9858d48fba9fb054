// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Service.h"

#include <QString>

namespace platform {

// The programs that the desktop starts when the user logs in, one entry per program name.
// Every operation opens and closes what it touches within the call.
class StartupList : public Service<StartupList> {
public:
    // An entry that is no regular file (a FIFO, a folder) is never opened, replaced or removed:
    // it is the user's to sort out.

    // The program path the entry `name` starts; empty when there is no such entry or it cannot
    // be read. Raises a VbError naming the file when what stands there is no regular file.
    virtual QString read(const QString& name) = 0;
    // Creates or replaces the entry so that `programPath` starts at login; false when the
    // entry could not be written.
    virtual bool write(const QString& name, const QString& programPath) = 0;
    // Removes the entry; false when there was none or it could not be removed.
    virtual bool remove(const QString& name) = 0;
};

} // namespace platform
