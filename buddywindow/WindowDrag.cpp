// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowDrag.h"

#include "BuddyWindow.h"

#include "platform/Desktop.h"

#include <QApplication>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace buddywindow {

namespace {

// Follows the pointer for one drag: every move of the pointer moves the window by as much, and
// the release of the left button ends the drag.
class PointerFollower : public QObject {
public:
    PointerFollower(QWidget* window, QPoint pressedAt, QEventLoop& loop)
        : window_(window), pressedAt_(pressedAt), startedAt_(window->pos()), loop_(loop) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseMove: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (window_)
                window_->move(startedAt_ + (mouse->globalPosition().toPoint() - pressedAt_));
            return true;
        }
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                loop_.quit();
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return true;
        default:
            return false;
        }
    }

private:
    QPointer<QWidget> window_;
    const QPoint pressedAt_;
    const QPoint startedAt_;
    QEventLoop& loop_;
};

} // namespace

bool pastDragDistance(QPoint pressedAt, QPoint now) {
    return (now - pressedAt).manhattanLength() >= QApplication::startDragDistance();
}

void dragWindow(QWidget* target, QPoint pressedAt) {
    const QPointer<QWidget> window(target);
    if (!window || !(QGuiApplication::mouseButtons() & Qt::LeftButton))
        return;
    // The drag moves the window from where the toolkit has it.
    if (auto* buddy = dynamic_cast<BuddyWindow*>(target))
        buddy->tellToolkitPlace();
    QEventLoop loop;
    PointerFollower follower(target, pressedAt, loop);
    // A release the program never hears of (another program took the pointer, say) must not
    // leave the window following it: the pointer's own state is looked at now and then.
    QTimer buttonCheck;
    QObject::connect(&buttonCheck, &QTimer::timeout, &loop, [&loop] {
        if (!platform::Desktop::get().mouseButtonDown())
            loop.quit();
    });
    buttonCheck.start(250);
    qApp->installEventFilter(&follower);
    window->grabMouse();
    loop.exec();
    if (window)
        window->releaseMouse();
    qApp->removeEventFilter(&follower);
}

} // namespace buddywindow
