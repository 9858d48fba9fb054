// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "../TrayIcon.h"

#include <QObject>
#include <cstdint>
#include <memory>

class QSystemTrayIcon;

namespace platform {

// QSystemTrayIcon, kept shown for the whole run whether or not a notification area exists: Qt's
// X11 backend follows the tray's selection owner and embeds the icon into each tray that takes
// it, so a panel that starts late or restarts gets the icon without any polling.
//
// Clicks: the X11-embedded icon reports a right press as a context request but turns the second
// press of a quick pair into a double-click event it reports for the left button only, while the
// D-Bus (StatusNotifierItem) icon reports a context request for every right click. So the presses
// are counted here, with the desktop's double-click interval: on the embedded icon from its own
// mouse events and their server times (caught before Qt reads them, so that it reports nothing of
// its own), on the D-Bus icon from its activations and the clock.
class QtTrayIcon : public QObject, public TrayIcon {
public:
    QtTrayIcon();
    ~QtTrayIcon() override;

    void add(const QIcon& icon, const QString& tooltip) override;
    void modify(const QIcon& icon, const QString& tooltip) override;
    void remove() override;
    void onMessage(std::function<void(int message)> handler) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pressed(TrayButton button, std::uint32_t tickMs);

    std::unique_ptr<QSystemTrayIcon> icon_;
    TrayClicks clicks_;
    std::function<void(int)> handler_;
};

} // namespace platform
