// SPDX-License-Identifier: GPL-3.0-or-later
#include "XPButton.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

// A tab-style control that draws itself and reports presses. Each setter stores its value and
// calls update(), so the next paintEvent draws the new state. paintEvent builds the face from
// shape_, shades it by selected_ and hover_, and centres the caption in captionRect. Mouse
// presses, and Space, Return or Enter, all emit MouseDown. enterEvent and leaveEvent switch
// hover_.
XPButton::XPButton(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
}

void XPButton::setCaption(const QString& caption) {
    caption_ = caption;
    setAccessibleName(caption);
    update();
}

void XPButton::setShape(Shape shape) {
    shape_ = shape;
    update();
}

void XPButton::setFaceColor(const QColor& face) {
    face_ = face;
    update();
}

void XPButton::setSelected(bool selected) {
    selected_ = selected;
    update();
}

void XPButton::setCaptionMargins(int left, int right) {
    captionLeft_ = left;
    captionRight_ = right;
    update();
}

QRect XPButton::captionRect() const {
    // An unselected tab's face starts 2 px lower, so its caption moves down with it. Example: 100
    // px wide with margins 10 and 20 gives a caption span of 70 px starting at x 10.
    return rect().adjusted(captionLeft_, selected_ ? 0 : 2, -captionRight_, 0);
}

QSize XPButton::sizeHint() const {
    const QFontMetrics fm(font());
    return {fm.horizontalAdvance(caption_) + 24, fm.height() + 10};
}

void XPButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The corner radius is capped at half the height so both curves fit on a short tab; a 12 px
    // tall tab gets r = 6.
    const qreal r = qMin(8.0, height() / 2.0);
    // The half-pixel inset puts the 1 px pen on pixel centres; an unselected tab starts 2 px
    // lower, so the selected one stands taller.
    const QRectF box = QRectF(rect()).adjusted(0.5, selected_ ? 0.5 : 2.5, -0.5, 0.5);
    const bool roundLeft = shape_ == RoundLeft || shape_ == RoundBoth;
    const bool roundRight = shape_ == RoundRight || shape_ == RoundBoth;

    QPainterPath path;
    // The path starts bottom-left and ends bottom-right without closing. The fill closes it, but
    // the outline has no bottom edge, so the tab opens onto the page below.
    path.moveTo(box.bottomLeft());
    if (roundLeft) {
        path.lineTo(box.left(), box.top() + r);
        path.quadTo(box.topLeft(), {box.left() + r, box.top()});
    } else {
        path.lineTo(box.topLeft());
    }
    if (roundRight) {
        path.lineTo(box.right() - r, box.top());
        path.quadTo(box.topRight(), {box.right(), box.top() + r});
    } else {
        path.lineTo(box.topRight());
    }
    path.lineTo(box.bottomRight());

    // A disabled tab does not answer the pointer.
    const bool hover = hover_ && isEnabled();
    // lighter(100) leaves the colour as it is. A selected tab brightens only at the top; an
    // unselected one darkens 12% toward the bottom.
    QColor top = face_.lighter(selected_ ? 112 : (hover ? 108 : 100));
    QColor bottom = face_.darker(selected_ ? 100 : 112);
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    p.fillPath(path, fill);
    p.setPen(QPen(face_.darker(170), 1));
    p.drawPath(path);
    if (hover && !selected_) {
        // The warm rim that marks the tab under the pointer.
        p.setPen(QPen(QColor(0xF0, 0xA0, 0x30), 2));
        // The rim stops short of rounded corners by r, so it stays on the straight top edge.
        p.drawLine(QPointF(box.left() + (roundLeft ? r : 1), box.top() + 1),
                   QPointF(box.right() - (roundRight ? r : 1), box.top() + 1));
    }
    p.setPen(isEnabled() ? QColor(Qt::black) : face_.darker(160));
    QFont f = font();
    f.setBold(selected_);
    p.setFont(f);
    p.drawText(captionRect(), Qt::AlignCenter | Qt::TextShowMnemonic, caption_);
    if (hasFocus()) {
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.drawRect(box.adjusted(3, 3, -3, -3));
    }
}

void XPButton::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    emit MouseDown(event->button(), event->modifiers(), at.x(), at.y());
}

void XPButton::keyPressEvent(QKeyEvent* event) {
    // Keyboard users reach the tab with Tab and pick it with Space, as with any button.
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // A key press is reported as a left press at the centre, so MouseDown handlers need no
        // keyboard case.
        emit MouseDown(Qt::LeftButton, event->modifiers(), width() / 2, height() / 2);
        return;
    }
    QWidget::keyPressEvent(event);
}

void XPButton::enterEvent(QEnterEvent*) {
    hover_ = true;
    update();
}

void XPButton::leaveEvent(QEvent*) {
    hover_ = false;
    update();
}
