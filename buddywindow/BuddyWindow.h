// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;

namespace platform {
class WindowBackground;
}

namespace buddywindow {

// The window a buddy lives in: borderless, see-through wherever its picture is the key colour,
// above other windows, out of the task list and never taking the focus. Its place and size are
// kept in twips, 15 to a logical pixel, and read back exactly as set while the window stays
// where it was put. Both buddies are built on it.
class BuddyWindow : public QWidget {
public:
    static constexpr int TwipsPerPixel = 15;
    static int px(double twips);

    explicit BuddyWindow(const QString& title);
    ~BuddyWindow() override;

    void setVisible(bool visible) override;

    void moveTwips(double left, double top, double width, double height);
    void moveTwips(double left, double top);
    double leftTwips() const;
    double topTwips() const;
    // Where the window is, or is on its way to. A move of the window alone is asked of the window
    // system and kept from the toolkit, whose pos() stays where it was until tellToolkitPlace():
    // whatever reads the buddy's place to act on it reads it here.
    QPoint place() const;
    QRect placeRect() const;
    // Gives the toolkit the window's true place, before something that moves the window through
    // the toolkit or reads its pos(); from then on the toolkit hears of the window's moves again,
    // until the next move of the window alone.
    void tellToolkitPlace();
    double widthTwips() const { return width() * TwipsPerPixel; }
    double heightTwips() const { return height() * TwipsPerPixel; }

    // Ask for the window's place again at its first paint after showing, when it is not where it
    // was put. Some toolkit and window-manager pairs report the frame's first corner as the
    // window's place while they frame it; the cost is that a move made before that first paint
    // is undone, so only a window that has met the fault asks for it.
    void setPlaceAgainAfterFraming(bool on) { placeAgain_ = on; }

    // Runs `then` from the event loop once the window's picture has first been put on the
    // screen: for work that need not keep the user from the first sight of the buddy.
    void afterFirstSight(std::function<void()> then);

    // Shape the window by its key colour from now on (or show it whole again).
    void setKeyColourShaping(bool on);
    // The shape last given to the window, in its device pixels; empty while it is shown whole.
    const QRegion& shape() const { return appliedShape_; }
    // Whether the X server shows the frame on show as the window's background (see showFrame).
    bool showsFrameAsBackground() const { return onBackground_; }

protected:
    // Shows a picture, drawn unscaled at the top-left corner, with the part of it that shows.
    // While the window is on the screen with nothing drawn over the picture, the X server shows
    // it as the window's background: a frame seen before costs no painting at all.
    void showFrame(const QImage& image, const QRegion& shape);
    // The same for a picture that is not kept in memory: `key` names it for as long as it stays
    // the same (see newFrameKey()), and `pixels` decodes it whenever it must be drawn here. Once
    // the X server holds the picture, the window lets its pixels go.
    void showFrame(qint64 key, const QRegion& shape, std::function<QImage()> pixels);
    // The picture on show; decoded again when the window holds no copy of it.
    QImage frameImage() const;
    // A label over the picture whose letters show wherever they fall (its own background is
    // see-through); the shape follows its text, place and visibility.
    void setShapedLabel(QLabel* label);
    // Recomputes the shape from the picture and the label; sends it only when it changed.
    void refreshShape();

    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    // The window's place changed, by a move of the toolkit's or of the window alone.
    virtual void placeChanged() {}
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyShape();
    // The picture at the screen's scale, as it is drawn.
    const QImage& shownImage();
    // The window's size in the screen's pixels.
    QSize deviceSize() const;
    // The whole window as painted, at the screen's scale.
    QImage windowPicture();
    bool showAsBackground();
    void stopBackground();

    qint64 frameKey_ = 0;
    std::function<QImage()> pixels_; // the picture on show, decoded on demand
    QImage deviceImage_;             // the picture at the screen's scale, while drawn here
    qint64 deviceImageOf_ = 0;
    std::unique_ptr<platform::WindowBackground> background_;
    // The frame is on the screen as the window's background; the toolkit's copy of the window
    // is behind it.
    bool onBackground_ = false;
    QRegion frameShape_;
    QLabel* label_ = nullptr;
    bool shaping_ = false;
    bool refreshing_ = false;
    bool grabbing_ = false;
    QRegion appliedShape_;
    // The last place set in twips and the pixel place it became.
    double setLeft_ = 0, setTop_ = 0;
    QPoint setAt_{-1000000, -1000000};
    QPoint placedAt_;
    // The place of the last move of the window alone, and whether it is kept here: the toolkit
    // has not been told.
    QPoint movingTo_;
    bool placeKept_ = false;
    bool checkPlacement_ = false;
    bool placeAgain_ = false;
    const bool xwayland_;
    // A compositor draws the window by its pixels' alpha: the key colour is painted transparent.
    const bool translucent_;
    bool showPending_ = false; // a first show waiting for the event loop (XWayland)
    bool seen_ = false;        // the picture has been put on the screen
    std::function<void()> afterFirstSight_;
    void firstSight();
};

// A key for a picture shown by its key and pixels (BuddyWindow::showFrame), unlike any other
// picture's, and unlike the cache key of any image.
qint64 newFrameKey();

} // namespace buddywindow
