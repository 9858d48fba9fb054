// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClockLabelPlacer.h"

#include "BuddyDescription.h"

#include "buddywindow/BuddyLabels.h"

#include <QLabel>
#include <QMouseEvent>

#include <algorithm>

namespace builder {

// The placer is parented to the preview, so Qt deletes it with the preview. The label starts at
// (0, 0) and stays hidden until showOn gives it a picture size and a place.
ClockLabelPlacer::ClockLabelPlacer(QLabel* preview, Placed placed)
    : QObject(preview), preview_(preview), label_(buddywindow::newClockLabel(preview, {0, 0})),
      placed_(std::move(placed)) {
    label_->setObjectName(QStringLiteral("ClockLabel"));
    // An hour the maker can read the label's width by: two digits, as every hour is written.
    label_->setText(QStringLiteral("03 PM"));
    // The open hand becomes a closed hand while the label is being dragged, and an open hand again
    // when it is dropped.
    label_->setCursor(Qt::OpenHandCursor);
    label_->setToolTip(QStringLiteral("The hour as the buddy shows it on this picture at every full hour: "
                                      "drag it to where it reads well"));
    // Every mouse event on the label comes through eventFilter first, which is how dragging works
    // without a subclass of QLabel.
    label_->installEventFilter(this);
}

// Example: a contents rect at (0, 0) of 200×100 and a picture of 100×50 give an origin of (50,
// 25). A picture larger than the preview gives a negative origin.
QPoint ClockLabelPlacer::pictureOrigin() const {
    // The preview centres its picture, as QLabel does with Qt::AlignCenter.
    const QRect inside = preview_->contentsRect();
    return {inside.x() + (inside.width() - picture_.width()) / 2,
            inside.y() + (inside.height() - picture_.height()) / 2};
}

// Turns a top-left in preview coordinates into picture pixels by subtracting the origin, then
// leaves the final place to labelPlaceOn with the picture's size. With the origin (50, 25), a
// top-left at (70, 40) becomes (20, 15) before that call.
LabelPlace ClockLabelPlacer::kept(QPoint topLeft) const {
    const QPoint at = topLeft - pictureOrigin();
    DescriptionChoices choice;
    choice.label = LabelPlace{at.x(), at.y()};
    return labelPlaceOn(choice, picture_.width(), picture_.height());
}

// place_ is stored so that follow() can put the label back at the same spot on the picture after
// the origin moves.
void ClockLabelPlacer::put(LabelPlace place) {
    place_ = place;
    label_->move(pictureOrigin() + QPoint(place.left, place.top));
}

void ClockLabelPlacer::showOn(QSize picture, LabelPlace place) {
    picture_ = picture;
    put(place);
    label_->show();
    // raise() puts the label above its sibling widgets so the picture does not cover it.
    label_->raise();
}

void ClockLabelPlacer::hide() {
    // Clearing dragging_ makes any later move or release be ignored, so a hidden label reports no
    // drop.
    dragging_ = false;
    label_->hide();
}

// Reuses the stored place against the current origin: after a resize the label keeps its spot on
// the picture, not its spot in the preview.
void ClockLabelPlacer::follow() {
    if (label_->isVisibleTo(preview_))
        put(place_);
}

bool ClockLabelPlacer::eventFilter(QObject* watched, QEvent* event) {
    if (watched != label_)
        return QObject::eventFilter(watched, event);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (mouse->button() != Qt::LeftButton)
            return false;
        // grip_ is the press point inside the label. The drag subtracts it so the label does not
        // jump to put its corner under the cursor.
        grip_ = mouse->position().toPoint();
        dragging_ = true;
        label_->setCursor(Qt::ClosedHandCursor);
        return true;
    case QEvent::MouseMove:
        if (!dragging_)
            return false;
        // mapToParent turns the cursor into preview coordinates; minus the grip, that is the
        // label's new top-left.
        put(kept(label_->mapToParent(mouse->position().toPoint()) - grip_));
        return true;
    case QEvent::MouseButtonRelease:
        if (!dragging_ || mouse->button() != Qt::LeftButton)
            return false;
        dragging_ = false;
        label_->setCursor(Qt::OpenHandCursor);
        // The drop recomputes the place from the release point, then reports the stored place,
        // which is the kept one, to the owner.
        put(kept(label_->mapToParent(mouse->position().toPoint()) - grip_));
        placed_(place_);
        return true;
    default:
        return false;
    }
}

} // namespace builder
