#include "QtTrayIcon.h"

#include <QSystemTrayIcon>
#include <QTimer>

namespace platform {

namespace {
// How long to keep looking for a tray host that is not there yet: two minutes, every 2 s.
constexpr int PollIntervalMs = 2000;
constexpr int PollCount = 60;

int messageOf(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
    case QSystemTrayIcon::Context: return tray::RightDoubleClick;
    case QSystemTrayIcon::DoubleClick: return tray::LeftDoubleClick;
    case QSystemTrayIcon::Trigger: return tray::LeftButtonUp;
    case QSystemTrayIcon::MiddleClick: return tray::MiddleButtonUp;
    case QSystemTrayIcon::Unknown: break;
    }
    return 0;
}
} // namespace

QtTrayIcon::QtTrayIcon() = default;
QtTrayIcon::~QtTrayIcon() = default;

void QtTrayIcon::onMessage(std::function<void(int)> handler) { handler_ = std::move(handler); }

void QtTrayIcon::add(const QIcon& icon, const QString& tooltip) {
    if (!icon_) {
        icon_ = std::make_unique<QSystemTrayIcon>();
        QObject::connect(icon_.get(), &QSystemTrayIcon::activated, this,
                         [this](QSystemTrayIcon::ActivationReason reason) {
                             const int message = messageOf(reason);
                             if (message && handler_)
                                 handler_(message);
                         });
    }
    icon_->setIcon(icon);
    icon_->setToolTip(tooltip);
    showWhenTrayAppears();
}

void QtTrayIcon::modify(const QIcon& icon, const QString& tooltip) {
    if (!icon_)
        return;
    icon_->setIcon(icon);
    icon_->setToolTip(tooltip);
}

void QtTrayIcon::remove() {
    poll_.reset();
    icon_.reset();
}

void QtTrayIcon::showWhenTrayAppears() {
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        poll_.reset();
        icon_->show();
        return;
    }
    if (poll_)
        return;
    poll_ = std::make_unique<QTimer>();
    pollsLeft_ = PollCount;
    QObject::connect(poll_.get(), &QTimer::timeout, this, [this] {
        if (QSystemTrayIcon::isSystemTrayAvailable() || --pollsLeft_ <= 0) {
            if (icon_ && QSystemTrayIcon::isSystemTrayAvailable())
                icon_->show();
            poll_->stop();
            poll_.release()->deleteLater();
        }
    });
    poll_->start(PollIntervalMs);
}

} // namespace platform
