// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtShell.h"

#include <QDesktopServices>
#include <QUrl>

namespace platform {

bool QtShell::openUrl(const QString& url) {
    // Strict parsing: a malformed address is refused here rather than guessed at by a handler.
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.scheme().isEmpty())
        return false;
    return QDesktopServices::openUrl(parsed);
}

} // namespace platform
