// SPDX-License-Identifier: GPL-3.0-or-later
#include "SkinnedForm.h"

#include "FrmMain.h"
#include "MdlMain.h"

#include "buddywindow/DialogPlace.h"
#include "buddywindow/KeyColourShape.h"
#include "buddywindow/WindowDrag.h"
#include "chameleonButton.h"
#include "platform/WindowOwner.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>
#include <cmath>

// The windows' pictures, credits and music live in a static library: register them by hand.
static void initWindowResources() {
    Q_INIT_RESOURCE(windows);
}

namespace mallowkin {

namespace {

// Where a control keeps the label tied to it, and the label its control.
constexpr char CaptionProperty[] = "mallowkinCaption";
constexpr char ControlProperty[] = "mallowkinControl";

QWidget* tiedWidget(const QObject* object, const char* property) {
    return qobject_cast<QWidget*>(object->property(property).value<QObject*>());
}

// A dotted frame around the control with the focus, in white and black so that it shows on the
// dark skin, the light buttons and the list colours alike. It lets every click through.
class FocusMark : public QWidget {
public:
    explicit FocusMark(QWidget* form) : QWidget(form) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QRect frame = rect().adjusted(0, 0, -1, -1);
        p.setPen(QPen(Qt::black, 1));
        p.drawRect(frame);
        p.setPen(QPen(Qt::white, 1, Qt::DotLine));
        p.drawRect(frame);
    }
};

} // namespace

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
    focusMark_ = new FocusMark(this);
    focusMark_->setObjectName(QStringLiteral("focusMark"));
    QObject::connect(qApp, &QApplication::focusChanged, this, [this] { markFocus(); });
}

SkinnedForm::~SkinnedForm() {
    // The controls go after this part of the window, and their focus with them: the mark is
    // not to follow it any more.
    QObject::disconnect(qApp, nullptr, this, nullptr);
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
    move(buddywindow::dialogPlace(MdlMain::frmMainLoaded() ? &MdlMain::frmMain() : nullptr, size()));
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
    // A caption's "&" marks its mnemonic letter and takes no room of its own.
    QString shown = label->text();
    shown.replace(QLatin1String("&&"), QStringLiteral("\x01"))
        .remove(QLatin1Char('&'))
        .replace(QChar(1), QLatin1Char('&'));
    const int needed = label->fontMetrics().horizontalAdvance(shown) + 2 * label->margin();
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

void SkinnedForm::setKeyButtons(chameleonButton* enter, chameleonButton* escape) {
    enterButton_ = enter;
    escapeButton_ = escape;
}

void SkinnedForm::tieCaption(QLabel* caption, QWidget* control) {
    caption->setProperty(ControlProperty, QVariant::fromValue<QObject*>(control));
    control->setProperty(CaptionProperty, QVariant::fromValue<QObject*>(caption));
    // The label no longer lets the mouse through: it takes the press itself, as the start of a
    // drag of the window or of a click that works its box.
    if (qobject_cast<QAbstractButton*>(control)) {
        caption->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        caption->installEventFilter(this);
    }
    caption->setBuddy(control);
    caption->setEnabled(control->isEnabled());
    control->installEventFilter(this);
}

void SkinnedForm::keyPressEvent(QKeyEvent* event) {
    // Keys the control with the focus leaves alone arrive here.
    if ((event->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier)) != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        if (escapeButton_)
            escapeButton_->click();
        else
            unloadNow();
    } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (auto* focused = qobject_cast<chameleonButton*>(focusWidget()); focused && focused->isEnabled())
            focused->click();
        else if (enterButton_ && enterButton_->isEnabled())
            enterButton_->click();
    } else {
        QWidget::keyPressEvent(event);
    }
}

void SkinnedForm::markFocus() {
    // As on other desktops, the mark shows once the keyboard has moved the focus in this window.
    QWidget* focused = focusWidget();
    if (!focused || !focused->isVisible() || QApplication::focusWidget() != focused ||
        !testAttribute(Qt::WA_KeyboardFocusChange)) {
        focusMark_->hide();
        return;
    }
    QRect area(focused->mapTo(this, QPoint()), focused->size());
    if (QWidget* caption = tiedWidget(focused, CaptionProperty); caption && caption->isVisible())
        area |= QRect(caption->mapTo(this, QPoint()), caption->size());
    focusMark_->setGeometry(area.adjusted(-2, -2, 2, 2));
    focusMark_->raise();
    focusMark_->show();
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
    // A control with a tied caption: only watched, so that the caption follows its state.
    if (QWidget* caption = tiedWidget(watched, CaptionProperty)) {
        if (event->type() == QEvent::EnabledChange)
            caption->setEnabled(static_cast<QWidget*>(watched)->isEnabled());
        return false;
    }
    if (auto* box = qobject_cast<QAbstractButton*>(tiedWidget(watched, ControlProperty));
        box && event->type() == QEvent::MouseButtonRelease) {
        // A press and release on the caption that moved no window is a click on its box.
        auto* me = static_cast<QMouseEvent*>(event);
        const bool click = mayDrag_ && me->button() == Qt::LeftButton &&
                           static_cast<QWidget*>(watched)->rect().contains(me->position().toPoint());
        mayDrag_ = false;
        if (click && box->isEnabled()) {
            box->setFocus(Qt::MouseFocusReason);
            box->click();
        }
        return true;
    }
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
