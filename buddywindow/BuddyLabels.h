// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>
#include <QPoint>

#include <functional>

namespace buddywindow {

// Mouse buttons as the buddies' handlers number them.
inline constexpr int LeftButton = 1;
inline constexpr int RightButton = 2;
inline constexpr int OtherButton = 4;

// The drag handle and click target over a buddy: a see-through label that hands each press (by
// button number) and each left double click to its buddy. A left press is handed on only once the
// pointer has moved past the drag distance with the button held, as the start of a drag
// (dragWindow, from pressedAt()); a left press and release short of that is a click, and two of
// them a double click.
class TitleLabel : public QLabel {
public:
    using MouseDown = std::function<void(int button)>;
    using DoubleClick = std::function<void()>;

    // Placed over the buddy's left part, `height` pixels tall.
    TitleLabel(QWidget* parent, int height, MouseDown mouseDown, DoubleClick doubleClick = {});

    // Where the left button last went down, in screen coordinates.
    QPoint pressedAt() const { return pressedAt_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    MouseDown mouseDown_;
    DoubleClick doubleClick_;
    QPoint pressedAt_;
    bool leftHeld_ = false; // a left press that may become a drag
};

// The hour label the buddies show over their clock picture, hidden until the hour comes:
// "12 PM" in bold white letters, at `topLeft`. Its letters have hard edges: a soft edge would
// blend into the key colour and leave a green fringe.
QLabel* newClockLabel(QWidget* parent, QPoint topLeft);

} // namespace buddywindow
