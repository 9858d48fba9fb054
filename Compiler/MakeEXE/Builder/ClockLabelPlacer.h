// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DescriptionChoices.h"

#include <QObject>
#include <QPoint>
#include <QSize>

#include <functional>

class QLabel;

namespace builder {

// The hour label over the clock picture in the preview, drawn by the very code the running buddy
// draws its own with ("03 PM", bold white, hard edges), which the maker drags into place. It
// stays on the picture; where it is dropped is told in pixels of the picture, as the
// description's [Time] Left and Top say it.
class ClockLabelPlacer : public QObject {
public:
    using Placed = std::function<void(LabelPlace)>;

    // `preview` shows the picture centred; `placed` is told of every drop.
    ClockLabelPlacer(QLabel* preview, Placed placed);

    // Shows the label at `place` on a picture of `picture` pixels, centred in the preview.
    void showOn(QSize picture, LabelPlace place);
    void hide();
    // Follows the preview's size: the picture stays centred.
    void follow();

    QLabel* label() const { return label_; }
    // Where the label stands now, in pixels of the picture.
    LabelPlace place() const { return place_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPoint pictureOrigin() const;
    LabelPlace kept(QPoint topLeft) const;
    void put(LabelPlace place);

    QLabel* preview_;
    QLabel* label_;
    Placed placed_;
    QSize picture_;
    LabelPlace place_;
    QPoint grip_; // where in the label it was taken hold of, while dragged
    bool dragging_ = false;
};

} // namespace builder
