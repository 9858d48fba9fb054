// SPDX-License-Identifier: GPL-3.0-or-later
#include "BuddyLabels.h"

#include "BuddyWindow.h"
#include "WindowDrag.h"

#include <QMouseEvent>

namespace buddywindow {

TitleLabel::TitleLabel(QWidget* parent, int height, MouseDown mouseDown, DoubleClick doubleClick)
    : QLabel(parent), mouseDown_(std::move(mouseDown)), doubleClick_(std::move(doubleClick)) {
    // BuddyWindow::px turns twips into pixels at 15 to one: the label starts 4 pixels left of the
    // parent's edge and is 183 pixels wide.
    setGeometry(BuddyWindow::px(-60), 0, BuddyWindow::px(2745), height);
    setAttribute(Qt::WA_TranslucentBackground);
}

// A left press is only recorded here; mouseMoveEvent hands it on as LeftButton once the drag
// distance is passed. Other buttons go to mouseDown_ at once.
void TitleLabel::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton) {
        pressedAt_ = event->globalPosition().toPoint();
        leftHeld_ = true;
        return;
    }
    mouseDown_(event->button() == Qt::RightButton ? RightButton : OtherButton);
}

void TitleLabel::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    if (!leftHeld_ || !(event->buttons() & Qt::LeftButton) ||
        !pastDragDistance(pressedAt_, event->globalPosition().toPoint()))
        return;
    // Cleared before the call, so one held press is handed on once and not at every later move.
    leftHeld_ = false;
    mouseDown_(LeftButton);
}

void TitleLabel::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton)
        leftHeld_ = false;
}

void TitleLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    // Without a handler, or for another button, the second press goes through mousePressEvent, so
    // a left one can still start a drag.
    if (!doubleClick_ || event->button() != Qt::LeftButton) {
        // A buddy without a double click takes the second press as a press of its own.
        mousePressEvent(event);
        return;
    }
    event->accept();
    // Cleared so a move after the double click is not taken for a drag.
    leftHeld_ = false;
    doubleClick_();
}

QLabel* newClockLabel(QWidget* parent, QPoint topLeft) {
    auto* label = new QLabel(QStringLiteral("12 PM"), parent);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(11.25);
    font.setBold(true);
    font.setStyleStrategy(QFont::NoAntialias);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    // 735 by 225 twips is 49 by 15 pixels.
    label->setGeometry(topLeft.x(), topLeft.y(), BuddyWindow::px(735), BuddyWindow::px(225));
    label->hide();
    return label;
}

} // namespace buddywindow
