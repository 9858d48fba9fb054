// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/WindowOwner.h"

#include "platform/XWayland.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace platform {

namespace {

// Watches an owner for the moment it is on screen again after it left it, and then shows its
// tied windows anew: a window manager links a window to its owner only when the window is
// mapped while the owner is managed. Exposures that were under way when the owner was hidden
// still arrive afterwards, so only an exposure of a shown owner counts; one that comes too early
// is followed by the loss of the exposure and then the real one, which renews the ties again.
class TieRenewer : public QObject {
public:
    explicit TieRenewer(QWindow* owner) : QObject(owner), away_(!owner->isExposed()) { setObjectName(Name); }

    // One watcher per owner, living as long as the owner.
    static void watch(QWindow* owner) {
        if (!owner->findChild<QObject*>(Name, Qt::FindDirectChildrenOnly))
            owner->installEventFilter(new TieRenewer(owner));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* owner = static_cast<QWindow*>(watched);
        if (event->type() == QEvent::Hide || (event->type() == QEvent::Expose && !owner->isExposed())) {
            away_ = true;
        } else if (event->type() == QEvent::Expose && away_ && owner->isVisible()) {
            away_ = false;
            renewTies(owner);
        }
        return false;
    }

private:
    static void renewTies(QWindow* owner) {
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget* window : windows) {
            const QWindow* handle = window->windowHandle();
            if (!window->isVisible() || !handle || handle->transientParent() != owner ||
                window->windowModality() != Qt::NonModal)
                continue;
            // Shown again where it stands; it keeps the focus only when it had it.
            const bool wasActive = window->isActiveWindow();
            const bool quiet = window->testAttribute(Qt::WA_ShowWithoutActivating);
            window->setAttribute(Qt::WA_ShowWithoutActivating, !wasActive);
            window->hide();
            window->show();
            window->setAttribute(Qt::WA_ShowWithoutActivating, quiet);
        }
    }

    static inline const QString Name = QStringLiteral("TieRenewer");
    bool away_;
};

} // namespace

QWidget* stayOnTopWindow(const QWidget* except) {
    QWidget* hidden = nullptr;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (window == except || !(window->windowFlags() & Qt::WindowStaysOnTopHint))
            continue;
        if (window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip)
            continue;
        if (window->isVisible())
            return window;
        if (!hidden)
            hidden = window;
    }
    return hidden;
}

void tieToStayOnTopWindow(QWidget* window) {
    QWidget* owner = stayOnTopWindow(window);
    if (!owner)
        return;
    // On XWayland an owner not made yet (the buddy before its first show) is left so, as its X
    // window must be made at its place. Till then the toolkit ties the window to its leader
    // window, and the owner's first showing renews the tie of a window that is not modal.
    if (!onXWayland() || owner->testAttribute(Qt::WA_WState_Created))
        owner->winId();
    window->winId();
    QWindow* ownerHandle = owner->windowHandle();
    QWindow* handle = window->windowHandle();
    if (!ownerHandle || !handle)
        return;
    handle->setTransientParent(ownerHandle);
    TieRenewer::watch(ownerHandle);
}

} // namespace platform
