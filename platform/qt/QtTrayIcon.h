#pragma once

#include "../TrayIcon.h"

#include <QObject>
#include <memory>

class QSystemTrayIcon;
class QTimer;

namespace platform {

// QSystemTrayIcon. Early at log-in or on a desktop without a notification area there is no tray
// host yet: the icon is kept and shown as soon as one appears, start-up never waits for it.
class QtTrayIcon : public QObject, public TrayIcon {
public:
    QtTrayIcon();
    ~QtTrayIcon() override;

    void add(const QIcon& icon, const QString& tooltip) override;
    void modify(const QIcon& icon, const QString& tooltip) override;
    void remove() override;
    void onMessage(std::function<void(int message)> handler) override;

private:
    void showWhenTrayAppears();

    std::unique_ptr<QSystemTrayIcon> icon_;
    std::unique_ptr<QTimer> poll_;
    int pollsLeft_ = 0;
    std::function<void(int)> handler_;
};

} // namespace platform
