// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/QtDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs `step` on the message box once it is open.
void whenBoxOpens(std::function<void(QMessageBox*)> step) {
    // A zero-delay timer runs from the event loop that the modal box spins, so the box is already
    // the active modal widget. A failed ASSERT only leaves this lambda.
    QTimer::singleShot(0, [step] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr) << "no message box open";
        step(box);
    });
}

platform::MessageAnswer ask() {
    return platform::QtDialogs().messageBox(QStringLiteral("Text"), QStringLiteral("Title"),
                                            platform::MessageIcon::None, platform::MessageButtons::Ok);
}

} // namespace

// With no active window, the box's transient parent must be the shown frameless tool window.
TEST(QtDialogs, ABoxWithNoActiveWindowBelongsToTheBuddy) {
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    QWidget buddy(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    buddy.show();
    QWindow* owner = nullptr;
    whenBoxOpens([&](QMessageBox* box) {
        owner = box->windowHandle()->transientParent();
        box->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(ask(), platform::MessageAnswer::Ok);
    EXPECT_EQ(owner, buddy.windowHandle());
}

TEST(QtDialogs, ABoxWhoseWindowGoesAwayWhileOpenEndsQuietly) {
    // A timer unloads the window in use while its box is open, and the box goes with it.
    QPointer<QWidget> form = new QWidget(nullptr, Qt::Dialog);
    form->show();
    QApplication::setActiveWindow(form);
    ASSERT_EQ(QApplication::activeWindow(), form.data());
    // Deleting the form destroys its child box as well, which ends the box's loop. ask()'s answer
    // is ignored: the test only needs it to return and the form to be gone.
    whenBoxOpens([&](QMessageBox* box) {
        ASSERT_EQ(box->parentWidget(), form.data());
        delete form.data();
    });
    ask();
    EXPECT_TRUE(form.isNull());
}
