// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "../StartupList.h"

namespace platform {

// Login start-up through XDG autostart: one desktop entry "<root>/autostart/<Name>.desktop",
// where the root is the user's configuration folder ($XDG_CONFIG_HOME, else ~/.config).
class XdgStartupList : public StartupList {
public:
    // An empty root means the user's configuration folder, looked up at each call.
    explicit XdgStartupList(QString configRoot = {});

    QString read(const QString& name) override;
    bool write(const QString& name, const QString& programPath) override;
    bool remove(const QString& name) override;

    // The entry file of `name`; empty for a name that cannot be a file name.
    QString entryFile(const QString& name) const;

private:
    QString configRoot_;
};

// The Exec value that starts exactly `programPath`, quoted and escaped for a desktop entry.
QString desktopExecValue(const QString& programPath);
// The program an Exec value starts (its first argument, unquoted); empty when there is none.
QString programOfExecValue(const QString& execValue);

} // namespace platform
