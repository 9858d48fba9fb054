// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "../Shell.h"

namespace platform {

// Hands addresses to the desktop's URL handler (xdg-open and friends, through Qt).
class QtShell : public Shell {
public:
    bool openUrl(const QString& url) override;
};

} // namespace platform
