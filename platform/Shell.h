// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Service.h"

#include <QString>

namespace platform {

// What the desktop does with a document or address the user asks to open.
class Shell : public Service<Shell> {
public:
    // Opens `url` with the user's preferred program (a web address in the browser); false when
    // the desktop has nothing to open it with.
    virtual bool openUrl(const QString& url) = 0;
};

} // namespace platform
