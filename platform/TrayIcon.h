#pragma once

#include "Service.h"

#include <QIcon>
#include <QString>
#include <functional>

namespace platform {

// The program's icon in the notification area. Mouse actions on it reach the handler as the
// mouse message numbers the programs test (tray::RightDoubleClick for the menu request, ...).
// Adding it on a desktop without a notification area never fails: the icon appears once one
// shows up.
class TrayIcon : public Service<TrayIcon> {
public:
    virtual void add(const QIcon& icon, const QString& tooltip) = 0;
    // Refreshes icon and tooltip of an added icon; does nothing when there is none.
    virtual void modify(const QIcon& icon, const QString& tooltip) = 0;
    virtual void remove() = 0;
    virtual void onMessage(std::function<void(int message)> handler) = 0;
};

namespace tray {
inline constexpr int LeftButtonUp = 0x202;
inline constexpr int LeftDoubleClick = 0x203;
inline constexpr int RightDoubleClick = 0x206;
inline constexpr int MiddleButtonUp = 0x208;
} // namespace tray

} // namespace platform
