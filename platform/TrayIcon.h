// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Service.h"
#include "TrayClicks.h"

#include <QIcon>
#include <QString>
#include <functional>

namespace platform {

// The program's icon in the notification area. Presses on it reach the handler as the mouse
// message numbers the programs test: a button-down for each press, and the button's double click
// (tray::RightDoubleClick for the menu request, ...) for the second press within the desktop's
// double-click interval. Adding it on a desktop without a notification area never fails: the icon
// appears once one shows up, and again whenever the notification area is restarted.
class TrayIcon : public Service<TrayIcon> {
public:
    virtual void add(const QIcon& icon, const QString& tooltip) = 0;
    // Refreshes icon and tooltip of an added icon; does nothing when there is none.
    virtual void modify(const QIcon& icon, const QString& tooltip) = 0;
    virtual void remove() = 0;
    virtual void onMessage(std::function<void(int message)> handler) = 0;
};

} // namespace platform
