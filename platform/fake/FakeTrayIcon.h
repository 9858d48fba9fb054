// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "../Clock.h"
#include "../TrayIcon.h"

#include <vector>

namespace platform::fake {

// Records what the program did with its icon. `host` plays the desktop's notification area,
// which may start after the program or go away and come back; the icon sits in it while the
// program keeps it added and a host runs. press() plays a press of a mouse button on the icon at
// the clock's tick, counted like the real icon's.
class FakeTrayIcon : public TrayIcon {
public:
    void add(const QIcon& icon, const QString& text) override {
        calls.push_back(QStringLiteral("add"));
        shown = true;
        hasIcon = !icon.isNull();
        shownIcon = icon;
        tooltip = text;
    }
    void modify(const QIcon& icon, const QString& text) override {
        calls.push_back(QStringLiteral("modify"));
        if (!shown)
            return;
        hasIcon = !icon.isNull();
        shownIcon = icon;
        tooltip = text;
    }
    void remove() override {
        calls.push_back(QStringLiteral("remove"));
        shown = false;
    }
    void onMessage(std::function<void(int)> handler) override { handler_ = std::move(handler); }

    bool inTray() const { return shown && host; }
    // Nothing to press while the icon is not in a notification area.
    void press(TrayButton button) {
        if (!inTray())
            return;
        const int message = clicks_.press(button, Clock::get().tickMs(), doubleClickMs);
        if (handler_)
            handler_(message);
    }

    std::vector<QString> calls;
    bool shown = false; // added and not removed
    bool host = true;
    bool hasIcon = false;
    QIcon shownIcon;
    QString tooltip;
    int doubleClickMs = 400;

private:
    std::function<void(int)> handler_;
    TrayClicks clicks_;
};

} // namespace platform::fake
