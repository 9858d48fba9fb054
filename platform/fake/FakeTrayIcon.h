#pragma once

#include "../TrayIcon.h"

#include <vector>

namespace platform::fake {

// Records what the program did with its icon; activate() plays a mouse action on it.
class FakeTrayIcon : public TrayIcon {
public:
    void add(const QIcon& icon, const QString& text) override {
        calls.push_back(QStringLiteral("add"));
        shown = true;
        hasIcon = !icon.isNull();
        tooltip = text;
    }
    void modify(const QIcon& icon, const QString& text) override {
        calls.push_back(QStringLiteral("modify"));
        if (!shown)
            return;
        hasIcon = !icon.isNull();
        tooltip = text;
    }
    void remove() override {
        calls.push_back(QStringLiteral("remove"));
        shown = false;
    }
    void onMessage(std::function<void(int)> handler) override { handler_ = std::move(handler); }

    void activate(int message) {
        if (shown && handler_)
            handler_(message);
    }

    std::vector<QString> calls;
    bool shown = false;
    bool hasIcon = false;
    QString tooltip;

private:
    std::function<void(int)> handler_;
};

} // namespace platform::fake
