#pragma once

#include "Service.h"

#include <QString>

namespace platform {

// Per-user settings: text values by application, section and key.
class SettingsStore : public Service<SettingsStore> {
public:
    // Both raise a VbError naming the file when it cannot be used: a settings file that is no
    // regular file (a FIFO, a folder) is refused, and a write that does not reach the disk fails.

    // The stored text, or `fallback` when the key is absent.
    virtual QString read(const QString& app, const QString& section, const QString& key,
                         const QString& fallback) = 0;
    // Replaces the value; it is on disk when the call returns.
    virtual void write(const QString& app, const QString& section, const QString& key,
                       const QString& value) = 0;
};

} // namespace platform
