// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Service.h"

#include <QString>

namespace platform {

// Per-user settings: text values by application, section and key.
class SettingsStore : public Service<SettingsStore> {
public:
    // A file of settings is a few hundred bytes; one far larger is no settings file of ours.
    static constexpr long long MaxSettingsBytes = 1024 * 1024;

    // Both raise a VbError naming the file when it cannot be used: a settings file that is no
    // regular file (a FIFO, a folder) or larger than MaxSettingsBytes is refused, and a write that
    // does not reach the disk fails. What the file holds is taken as text: a byte-order mark, a
    // NUL or other binary bytes make no error of their own.

    // The stored text, or `fallback` when the key is absent.
    virtual QString read(const QString& app, const QString& section, const QString& key,
                         const QString& fallback) = 0;
    // Replaces the value; it is on disk when the call returns. A failure names the file and ends
    // with the system's reason.
    virtual void write(const QString& app, const QString& section, const QString& key,
                       const QString& value) = 0;
    // The file that holds the settings of `app`, for messages.
    virtual QString fileOf(const QString& app) const = 0;
};

} // namespace platform
