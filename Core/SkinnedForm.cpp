#include "SkinnedForm.h"

#include "FrmMain.h"
#include "MdlMain.h"

#include "buddywindow/KeyColourShape.h"
#include "buddywindow/WindowDrag.h"
#include "chameleonButton.h"
#include "platform/WindowOwner.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <cmath>

// The windows' pictures, credits and music live in a static library: register them by hand.
static void initWindowResources() {
    Q_INIT_RESOURCE(windows);
}

namespace mallowkin {

SkinnedForm::SkinnedForm(const QString& caption, int widthTwips, int heightTwips, const QString& skin)
    // A dialog, so that it can belong to the buddy and stand above it.
    : QWidget(nullptr, Qt::Dialog | Qt::FramelessWindowHint) {
    initWindowResources();
    skin_.load(skin);
    setWindowTitle(caption);
    setWindowIcon(MdlMain::ProgramIcon());
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAutoFillBackground(false);
    setSizeTwips(widthTwips, heightTwips);
}

int SkinnedForm::px(double twips) {
    return static_cast<int>(std::lround(twips / TwipsPerPixel));
}

QRect SkinnedForm::twipsRect(int left, int top, int width, int height) {
    return {px(left), px(top), px(width), px(height)};
}

QFont SkinnedForm::designFont(const QString& family, double points, bool bold) {
    QFont font(family);
    font.setStyleHint(family.contains(QLatin1String("Times")) ? QFont::Serif : QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

void SkinnedForm::setSizeTwips(int widthTwips, int heightTwips) {
    setFixedSize(px(widthTwips), px(heightTwips));
}

void SkinnedForm::centreOnScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
}

void SkinnedForm::bringForward() {
    // The buddy stays on top of everything and may rest on this window's buttons: the window
    // belongs to it, so that the window manager keeps it above the buddy.
    if (!isVisible())
        platform::tieToStayOnTopWindow(this);
    show();
    raise();
    activateWindow();
}

void SkinnedForm::unloadNow() {
    if (unloaded_)
        return;
    unloaded_ = true;
    Form_Unload();
    hide();
    deleteLater();
}

QLabel* SkinnedForm::addCloseSpot(int leftTwips, int topTwips) {
    closeSpot_ = new QLabel(this);
    closeSpot_->setGeometry(twipsRect(leftTwips, topTwips, 225, 255));
    closeSpot_->setAttribute(Qt::WA_TranslucentBackground);
    closeSpot_->setCursor(Qt::PointingHandCursor);
    closeSpot_->setToolTip(tr("Close"));
    closeSpot_->installEventFilter(this);
    return closeSpot_;
}

void SkinnedForm::dragBy(QWidget* area) {
    area->installEventFilter(this);
}

QLabel* SkinnedForm::addLabel(QWidget* parent, const QString& text, int leftTwips, int topTwips,
                              int widthTwips, int heightTwips, bool bold, Qt::Alignment align) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(twipsRect(leftTwips, topTwips, widthTwips, heightTwips));
    label->setFont(designFont(QStringLiteral("MS Sans Serif"), 8.25, bold));
    label->setAlignment(align);
    fitToText(label);
    label->setAttribute(Qt::WA_TranslucentBackground);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    pal.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0xB8, 0xB4, 0xD8));
    label->setPalette(pal);
    // Mouse events pass to what lies beneath, so the label neither blocks a drag nor a click.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

void SkinnedForm::fitToText(QLabel* label) {
    if (label->wordWrap() || label->text().isEmpty())
        return;
    const int needed = label->fontMetrics().horizontalAdvance(label->text()) + 2 * label->margin();
    QRect box = label->geometry();
    if (box.width() >= needed)
        return;
    if (label->alignment() & Qt::AlignRight)
        box.setLeft(box.right() + 1 - needed);
    else
        box.setWidth(needed);
    label->setGeometry(box);
}

chameleonButton* SkinnedForm::addButton(QWidget* parent, const QString& caption, int leftTwips, int topTwips,
                                        int widthTwips, int heightTwips) {
    auto* button = new chameleonButton(parent);
    button->setText(caption);
    button->setGeometry(twipsRect(leftTwips, topTwips, widthTwips, heightTwips));
    button->setFont(designFont(QStringLiteral("Arial"), 8.25));
    // A solid face: the dark skin behind would swallow a button that only shows on hover.
    button->setAutoRaise(false);
    button->setAutoFillBackground(true);
    QPalette pal = button->palette();
    pal.setColor(QPalette::Button, QColor(0xEC, 0xEC, 0xE6));
    pal.setColor(QPalette::Window, QColor(0xEC, 0xEC, 0xE6));
    pal.setColor(QPalette::ButtonText, Qt::black);
    button->setPalette(pal);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

void SkinnedForm::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 255, 0));
    // On a scaled screen the skin is scaled without smoothing: its edge stays as sharp as the
    // shape traced from it.
    const qreal ratio = devicePixelRatioF();
    if (ratio == 1.0)
        p.drawPixmap(0, 0, skin_);
    else
        p.drawImage(0, 0, buddywindow::deviceImage(skin_.toImage(), ratio));
}

void SkinnedForm::mousePressEvent(QMouseEvent* event) {
    event->accept();
    notePress(event);
}

void SkinnedForm::mouseMoveEvent(QMouseEvent* event) {
    dragOnMove(event);
}

void SkinnedForm::closeEvent(QCloseEvent* event) {
    // Closed from outside (the window manager): the same unload as the close spot.
    event->accept();
    unloadNow();
}

bool SkinnedForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == closeSpot_) {
        if (event->type() == QEvent::MouseButtonRelease) {
            auto* me = static_cast<QMouseEvent*>(event);
            if (me->button() == Qt::LeftButton && closeSpot_->rect().contains(me->position().toPoint()))
                unloadNow();
            return true;
        }
        return event->type() == QEvent::MouseButtonPress;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        notePress(static_cast<QMouseEvent*>(event));
        return true; // the press belongs to a drag that may follow
    }
    if (event->type() == QEvent::MouseMove) {
        dragOnMove(static_cast<QMouseEvent*>(event));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void SkinnedForm::notePress(const QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        pressedAt_ = event->globalPosition().toPoint();
        mayDrag_ = true;
    }
}

void SkinnedForm::dragOnMove(const QMouseEvent* event) {
    // A press that goes no further than the drag distance is a click, not a move.
    if (!mayDrag_ || !(event->buttons() & Qt::LeftButton) ||
        !buddywindow::pastDragDistance(pressedAt_, event->globalPosition().toPoint()))
        return;
    mayDrag_ = false;
    buddywindow::dragWindow(this, pressedAt_);
}

} // namespace mallowkin
