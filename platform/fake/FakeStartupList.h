// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "../qt/XdgStartupList.h"

#include <QTemporaryDir>

namespace platform::fake {

// The real autostart entries, kept in a temporary configuration folder that goes away with
// the test; tests plant or inspect entry files through entryFile().
class FakeStartupList : public StartupList {
public:
    QString read(const QString& name) override { return real_.read(name); }
    bool write(const QString& name, const QString& programPath) override { return real_.write(name, programPath); }
    bool remove(const QString& name) override { return real_.remove(name); }

    QString entryFile(const QString& name) const { return real_.entryFile(name); }
    QString root() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    XdgStartupList real_{dir_.path()};
};

} // namespace platform::fake
