// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "../SettingsStore.h"

namespace platform {

// Settings in "<root>/<App>/<App>.ini"; the root is $XDG_CONFIG_HOME, else ~/.config. The file is
// read and changed line by line (IniText): a line that cannot be read costs no other, and a save
// rewrites the line of its key alone, under a lock, replacing the file whole.
class IniSettingsStore : public SettingsStore {
public:
    // An empty root means the user's configuration folder.
    explicit IniSettingsStore(QString root = {});

    QString read(const QString& app, const QString& section, const QString& key,
                 const QString& fallback) override;
    void write(const QString& app, const QString& section, const QString& key, const QString& value) override;

    QString fileOf(const QString& app) const override;

private:
    QString root_;
};

// The user's configuration folder: $XDG_CONFIG_HOME when set and absolute, else ~/.config.
QString userConfigFolder();

} // namespace platform
