// SPDX-License-Identifier: GPL-3.0-or-later
#include "BuddyWindow.h"

#include "KeyColourShape.h"

#include "platform/Compositor.h"
#include "platform/Desktop.h"
#include "platform/FreedMemory.h"
#include "platform/WindowBackground.h"
#include "platform/WindowManager.h"
#include "platform/WindowPlace.h"
#include "platform/WindowShape.h"
#include "platform/XWayland.h"

#include <QEvent>
#include <QLabel>
#include <QMetaObject>
#include <QMoveEvent>
#include <QPainter>
#include <QWindow>
#include <QtMath>

#include <cmath>
#include <utility>

namespace buddywindow {

int BuddyWindow::px(double twips) {
    return static_cast<int>(std::lround(twips / TwipsPerPixel));
}

namespace {

// A window out of the window manager's way: frameless, above the others, never focused. A normal
// window rather than the toolkit's tool window, which is made transient for the toolkit's leader
// window, one that is never mapped (mutter warns of it at every map); the companion hints make
// it a utility window. On XWayland it is made at its first show (see setVisible), where its
// place counts.
// Under a window manager that ignores what a companion's hints ask (wlroots', weston's, i3) the
// buddy is a window it does not manage: only such a window stands where the program puts it,
// follows the fly-in and the docking, has no frame or shadow, floats above the tiles on every
// workspace and takes no focus, not even on a click (a utility window). The windows the buddy
// opens stay managed ones.
Qt::WindowFlags buddyWindowFlags() {
    if (platform::minimalWindowManager())
        return Qt::Tool | Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint |
               Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus;
    // Not a tool window either, which the toolkit makes transient for its leader window: the
    // companion hints make it a utility window where that is right (see setCompanionHints).
    return Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus;
}

} // namespace

BuddyWindow::BuddyWindow(const QString& title)
    : QWidget(nullptr, buddyWindowFlags()), xwayland_(platform::onXWayland()),
      translucent_(platform::compositorDrawsWindows()) {
    setWindowTitle(title);
    // Where a compositor draws the windows, the shape only takes the clicks (XWayland's
    // compositors draw a shaped window whole, the holes black or white): the window is made with
    // an alpha channel instead, and its key-colour pixels are transparent. Before the native
    // window is made, which chooses its visual.
    if (translucent_)
        setAttribute(Qt::WA_TranslucentBackground);
    // Never the active window: a buddy that took the focus would dock onto itself and steal the
    // keyboard from the window the user works in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(false);
    // Out of the task list before the window manager first sees the window. On XWayland that
    // happens when the native window is made (see event()).
    if (!xwayland_)
        platform::Desktop::get().setCompanionHints(static_cast<platform::WindowId>(winId()));
    background_ = platform::WindowBackground::forThisDisplay();
}

BuddyWindow::~BuddyWindow() = default;

void BuddyWindow::setVisible(bool visible) {
    // On XWayland the native window is made and mapped at the first show, which waits for the
    // event loop: a place given right after show() (start-up moves the shown buddy to its
    // stored place) is then the one the X window is made at.
    if (visible && xwayland_ && !testAttribute(Qt::WA_WState_Created)) {
        if (!showPending_) {
            showPending_ = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (showPending_) {
                        showPending_ = false;
                        QWidget::setVisible(true);
                    }
                },
                Qt::QueuedConnection);
        }
        return;
    }
    showPending_ = false;
    // A window shown again is put where the toolkit thinks it is.
    if (!visible)
        tellToolkitPlace();
    QWidget::setVisible(visible);
}

void BuddyWindow::moveTwips(double left, double top, double width, double height) {
    const QSize before = size();
    // A buddy window has the size of its picture and no other: said to the window manager as a
    // fixed size, which tiling managers (i3, sway) take as the sign of a window that floats.
    const QSize wanted(px(width), px(height));
    const QPoint to(px(left), px(top));
    const bool sameSize = wanted == before && minimumSize() == wanted && maximumSize() == wanted;
    bool movedAlone = false;
    if (sameSize && to == place()) {
        // There already, or on its way: nothing to ask.
    } else if (sameSize && platform::movePlaceOnly(this, to)) {
        // A window that keeps its size and is only moved asks the window system for the move and
        // nothing else, and the toolkit is not told: the place is kept here.
        movingTo_ = to;
        placeKept_ = true;
        movedAlone = true;
    } else {
        tellToolkitPlace();
        if (!sameSize)
            setFixedSize(wanted);
        setGeometry(QRect(to, wanted));
    }
    setLeft_ = left;
    setTop_ = top;
    setAt_ = place();
    placedAt_ = place();
    // The shape lies in the window's own pixels: only a new size changes it.
    if (size() != before)
        refreshShape();
    // The toolkit's moves tell of themselves (moveEvent).
    if (movedAlone)
        placeChanged();
}

void BuddyWindow::moveTwips(double left, double top) {
    moveTwips(left, top, widthTwips(), heightTwips());
}

QPoint BuddyWindow::place() const {
    return placeKept_ ? movingTo_ : pos();
}

void BuddyWindow::tellToolkitPlace() {
    if (!placeKept_)
        return;
    placeKept_ = false;
    platform::toolkitHearsPlace(this);
    // The toolkit asks the window system for the place it is given: the window stays where it
    // is, and the toolkit hears so.
    if (pos() != movingTo_)
        QWidget::move(movingTo_);
}

QRect BuddyWindow::placeRect() const {
    return QRect(place(), size());
}

double BuddyWindow::leftTwips() const {
    return place() == setAt_ ? setLeft_ : place().x() * TwipsPerPixel;
}

double BuddyWindow::topTwips() const {
    return place() == setAt_ ? setTop_ : place().y() * TwipsPerPixel;
}

void BuddyWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // While the place is kept here, what the toolkit hears is older news.
    if (!placeKept_)
        placeChanged();
}

void BuddyWindow::setKeyColourShaping(bool on) {
    shaping_ = on;
    refreshShape();
}

qint64 newFrameKey() {
    // Image cache keys are positive; these count down from -1.
    static qint64 last = 0;
    return --last;
}

void BuddyWindow::showFrame(const QImage& image, const QRegion& shape) {
    if (image.isNull()) {
        showFrame(0, shape, {});
        return;
    }
    showFrame(image.cacheKey(), shape, [image] { return image; });
}

void BuddyWindow::showFrame(qint64 key, const QRegion& shape, std::function<QImage()> pixels) {
    // The picture on show again (the rest frame is set anew at every chime tick): nothing on the
    // screen changes, so nothing is traced, sent or painted.
    if (key == frameKey_ && pixels_ && shape == frameShape_)
        return;
    frameKey_ = key;
    pixels_ = std::move(pixels);
    frameShape_ = shape;
    refreshShape();
    if (!showAsBackground())
        update();
}

QImage BuddyWindow::frameImage() const {
    return pixels_ ? pixels_() : QImage();
}

const QImage& BuddyWindow::shownImage() {
    const qreal ratio = devicePixelRatioF();
    if (deviceImageOf_ != frameKey_ || deviceImage_.devicePixelRatio() != ratio) {
        // A frame kept with a colour table is drawn from its full-colour form, made when the
        // frame is first drawn rather than at every paint.
        const QImage image = frameImage();
        deviceImage_ = deviceImage(
            image.format() == QImage::Format_Indexed8 ? image.convertToFormat(QImage::Format_RGB32) : image,
            ratio);
        if (translucent_)
            deviceImage_ = keyColourCleared(deviceImage_);
        deviceImageOf_ = frameKey_;
    }
    return deviceImage_;
}

QSize BuddyWindow::deviceSize() const {
    const qreal ratio = devicePixelRatioF();
    return QSize(qCeil(width() * ratio), qCeil(height() * ratio));
}

QImage BuddyWindow::windowPicture() {
    QImage picture(deviceSize(), QImage::Format_RGB32);
    picture.setDevicePixelRatio(devicePixelRatioF());
    picture.fill(KeyColour);
    QPainter painter(&picture);
    painter.drawImage(0, 0, shownImage());
    return picture;
}

bool BuddyWindow::showAsBackground() {
    // Only a frame with nothing drawn over it, in a window on the screen.
    const bool lettersShown = label_ && label_->isVisibleTo(this);
    if (!background_ || !pixels_ || lettersShown || !isVisible() || !internalWinId()) {
        stopBackground();
        return false;
    }
    bool handedOver = false;
    if (!background_->show(static_cast<std::uint32_t>(internalWinId()), frameKey_, deviceSize(), [&] {
            handedOver = true;
            return windowPicture();
        })) {
        stopBackground();
        return false;
    }
    onBackground_ = true;
    firstSight();
    // The server holds the picture now: its pixels are decoded again only when painted here.
    deviceImage_ = QImage();
    deviceImageOf_ = 0;
    // A picture handed to the server for the first time was decoded and drawn in full colour
    // for it, which takes more memory than everything the window keeps: give it back. That
    // happens once a frame, the first time it is shown.
    if (handedOver)
        platform::releaseFreedMemory();
    return true;
}

void BuddyWindow::stopBackground() {
    // The caller repaints the window.
    if (!onBackground_)
        return;
    onBackground_ = false;
    if (internalWinId())
        background_->clear(static_cast<std::uint32_t>(internalWinId()));
}

void BuddyWindow::setShapedLabel(QLabel* label) {
    label_ = label;
    label_->installEventFilter(this);
}

void BuddyWindow::refreshShape() {
    // Rendering the label delivers its pending move and resize events, which lead back here.
    if (refreshing_)
        return;
    refreshing_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{refreshing_};
    if (!shaping_) {
        const bool wasShaped = !appliedShape_.isEmpty();
        appliedShape_ = QRegion();
        if (wasShaped)
            applyShape();
        return;
    }
    const qreal ratio = devicePixelRatioF();
    QRegion shape;
    if (ratio != 1.0) {
        // On a scaled screen the shape is taken from the window as the screen shows it, in its
        // device pixels: the picture drawn pixel for pixel, the label's letters as drawn there.
        grabbing_ = true;
        const QImage shown = grab().toImage();
        grabbing_ = false;
        shape = opaqueRegion(shown);
    } else {
        shape = frameShape_ & rect();
    }
    if (ratio == 1.0 && label_ && label_->isVisibleTo(this)) {
        QImage letters(label_->size(), QImage::Format_RGB32);
        letters.fill(KeyColour);
        label_->render(&letters, QPoint(), QRegion(), QWidget::DrawChildren);
        shape += opaqueRegion(letters).translated(label_->pos());
    }
    if (shape.isEmpty())
        shape = nothingShown();
    if (shape == appliedShape_)
        return;
    appliedShape_ = shape;
    applyShape();
}

void BuddyWindow::applyShape() {
    // The shape goes to the native window only. A mask on the widget would also clip every
    // paint to it, and the picture would then reach the screen one shape row at a time; drawn
    // whole, it goes in one piece, and the window's shape still hides all but the figure.
    // On a scaled screen the shape is in device pixels and goes to the X server as it is.
    if (devicePixelRatioF() != 1.0) {
        // Not before the native window is made (event() applies it then): the shape would
        // make it, on XWayland before the window has its place.
        if (testAttribute(Qt::WA_WState_Created))
            platform::setDeviceShape(this, appliedShape_);
        return;
    }
    if (QWindow* window = windowHandle())
        window->setMask(appliedShape_);
}

bool BuddyWindow::event(QEvent* event) {
    // On XWayland the native window is made at the first show: out of the task list before
    // the toolkit maps it.
    if (event->type() == QEvent::WinIdChange && xwayland_ && internalWinId())
        platform::Desktop::get().setCompanionHints(static_cast<platform::WindowId>(internalWinId()));
    // A new size is painted whole by the toolkit; the background was made for the old one.
    // A hidden window is painted by the toolkit when shown again, which needs to hear of it.
    if (event->type() == QEvent::Resize || event->type() == QEvent::Hide)
        stopBackground();
    if (event->type() == QEvent::WinIdChange) {
        // A native window made anew is made where the toolkit thinks the window is.
        if (internalWinId())
            tellToolkitPlace();
        // A native window made anew starts without a shape and without a background.
        if (!appliedShape_.isEmpty())
            applyShape();
        onBackground_ = false;
        if (QWindow* window = windowHandle())
            window->installEventFilter(this);
    }
    return QWidget::event(event);
}

bool BuddyWindow::eventFilter(QObject* watched, QEvent* event) {
    // While the frame is the window's background, the X server paints whatever part of the
    // window comes into view (or into its shape) with it: the toolkit's copy of the window is
    // behind and must not be shown over it. A window taken off the screen (by the window
    // manager too) goes back to the toolkit's painting, which needs to hear when it is back.
    if (event->type() == QEvent::Expose && onBackground_ && watched == windowHandle()) {
        if (windowHandle()->isExposed())
            return true;
        stopBackground();
        update();
    }
    if (watched == label_) {
        switch (event->type()) {
        case QEvent::ShowToParent:
            // Letters drawn over the frame: the toolkit paints the window from now on.
            if (onBackground_) {
                stopBackground();
                update();
            }
            refreshShape();
            break;
        case QEvent::HideToParent:
        case QEvent::Move:
        case QEvent::Resize:
            refreshShape();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void BuddyWindow::showEvent(QShowEvent* event) {
    // Where the window was put, to check once the window manager has framed it.
    placedAt_ = place();
    checkPlacement_ = placeAgain_;
    QWidget::showEvent(event);
}

void BuddyWindow::paintEvent(QPaintEvent*) {
    if (checkPlacement_ && !grabbing_) {
        // While a window manager frames the window, the toolkit can take the frame's first
        // corner for the window's place and never hear otherwise: ask for the place again, which
        // the window manager answers with where the window really is.
        checkPlacement_ = false;
        if (pos() != placedAt_)
            move(placedAt_);
    }
    QPainter painter(this);
    // The shape of a scaled window is read from a grab of it: drawn on the key colour there.
    if (translucent_ && !grabbing_) {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(rect(), Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    } else {
        painter.fillRect(rect(), QColor::fromRgb(KeyColour));
    }
    // On a scaled screen the picture is scaled without smoothing, so its edge stays as sharp
    // as the shape.
    if (pixels_)
        painter.drawImage(0, 0, shownImage());
    if (!grabbing_)
        firstSight();
}

void BuddyWindow::afterFirstSight(std::function<void()> then) {
    afterFirstSight_ = std::move(then);
    if (seen_)
        firstSight();
}

void BuddyWindow::firstSight() {
    seen_ = true;
    // After the paint or the background has gone to the X server, which follows at once.
    if (afterFirstSight_)
        QMetaObject::invokeMethod(this, std::exchange(afterFirstSight_, {}), Qt::QueuedConnection);
}

} // namespace buddywindow
