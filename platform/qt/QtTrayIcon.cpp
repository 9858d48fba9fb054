// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtTrayIcon.h"

#include "../Clock.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QSystemTrayIcon>
#include <optional>

namespace platform {

namespace {
// The widget Qt embeds into an X11 notification area (Qt 6.4, qsystemtrayicon_x11.cpp).
constexpr const char* EmbeddedIconClass = "QSystemTrayIconSys";

std::optional<TrayButton> buttonOf(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return TrayButton::Left;
    case Qt::RightButton:
        return TrayButton::Right;
    case Qt::MiddleButton:
        return TrayButton::Middle;
    default:
        return std::nullopt;
    }
}

std::optional<TrayButton> buttonOf(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
    case QSystemTrayIcon::Trigger:
    case QSystemTrayIcon::DoubleClick:
        return TrayButton::Left;
    case QSystemTrayIcon::Context:
        return TrayButton::Right;
    case QSystemTrayIcon::MiddleClick:
        return TrayButton::Middle;
    case QSystemTrayIcon::Unknown:
        break;
    }
    return std::nullopt;
}
} // namespace

QtTrayIcon::QtTrayIcon() = default;
QtTrayIcon::~QtTrayIcon() = default;

void QtTrayIcon::onMessage(std::function<void(int)> handler) {
    handler_ = std::move(handler);
}

void QtTrayIcon::add(const QIcon& icon, const QString& tooltip) {
    if (!icon_) {
        icon_ = std::make_unique<QSystemTrayIcon>();
        QObject::connect(icon_.get(), &QSystemTrayIcon::activated, this,
                         [this](QSystemTrayIcon::ActivationReason reason) {
                             if (const auto button = buttonOf(reason))
                                 pressed(*button, Clock::get().tickMs());
                         });
        QCoreApplication::instance()->installEventFilter(this);
    }
    icon_->setIcon(icon);
    icon_->setToolTip(tooltip);
    // Shown even without a notification area: Qt embeds it once one appears.
    icon_->show();
}

void QtTrayIcon::modify(const QIcon& icon, const QString& tooltip) {
    if (!icon_)
        return;
    icon_->setIcon(icon);
    icon_->setToolTip(tooltip);
}

void QtTrayIcon::remove() {
    if (!icon_)
        return;
    QCoreApplication::instance()->removeEventFilter(this);
    icon_.reset();
}

bool QtTrayIcon::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick)
        return false;
    if (!watched->inherits(EmbeddedIconClass))
        return false;
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    const auto button = buttonOf(mouse->button());
    if (!button)
        return false;
    // A double-click event is the second press of the pair; the count decides, on the times
    // the X server gave both presses, so that a busy program still counts what the user did.
    pressed(*button, static_cast<std::uint32_t>(mouse->timestamp()));
    return true;
}

void QtTrayIcon::pressed(TrayButton button, std::uint32_t tickMs) {
    const int message =
        clicks_.press(button, tickMs, QGuiApplication::styleHints()->mouseDoubleClickInterval());
    // From the event loop, not from inside the press: the handler may open a menu and run its
    // command, which may remove the very icon that is being clicked.
    QMetaObject::invokeMethod(
        this,
        [this, message] {
            if (icon_ && handler_)
                handler_(message);
        },
        Qt::QueuedConnection);
}

} // namespace platform
