// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "../Shell.h"

#include <QStringList>

namespace platform::fake {

// Records the addresses it was asked to open; opens nothing.
class FakeShell : public Shell {
public:
    bool openUrl(const QString& url) override {
        opened.append(url);
        return true;
    }
    QStringList opened;
};

} // namespace platform::fake
