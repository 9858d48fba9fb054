#pragma once

#include "Service.h"

#include <QString>

namespace platform {

// The programs that the desktop starts when the user logs in, one entry per program name.
// Every operation opens and closes what it touches within the call.
class StartupList : public Service<StartupList> {
public:
    // The program path the entry `name` starts; empty when there is no such entry or it cannot
    // be read.
    virtual QString read(const QString& name) = 0;
    // Creates or replaces the entry so that `programPath` starts at login; false when the
    // entry could not be written.
    virtual bool write(const QString& name, const QString& programPath) = 0;
    // Removes the entry; false when there was none or it could not be removed.
    virtual bool remove(const QString& name) = 0;
};

} // namespace platform
