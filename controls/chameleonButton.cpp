// SPDX-License-Identifier: GPL-3.0-or-later
#include "chameleonButton.h"

#include <QEvent>
#include <QStyleOptionToolButton>
#include <QStylePainter>

chameleonButton::chameleonButton(QWidget* parent) : QToolButton(parent) {
    setAutoRaise(true);
    setFocusPolicy(Qt::StrongFocus);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    connect(this, &QToolButton::clicked, this, &chameleonButton::Click);
}

chameleonButton::chameleonButton(const QIcon& icon, const QString& toolTip, QWidget* parent)
    : chameleonButton(parent) {
    setIcon(icon);
    setToolTip(toolTip);
}

void chameleonButton::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    if (!isEnabled()) {
        // The dialogs give the caption one colour for every state: a disabled caption as dark as
        // an enabled one reads as enabled.
        const QColor text = option.palette.color(QPalette::ButtonText);
        const QColor face = option.palette.color(QPalette::Button);
        const QColor dimmed((text.red() + face.red()) / 2, (text.green() + face.green()) / 2,
                            (text.blue() + face.blue()) / 2);
        option.palette.setColor(QPalette::ButtonText, dimmed);
        option.palette.setColor(QPalette::WindowText, dimmed);
        option.state &= ~(QStyle::State_MouseOver | QStyle::State_Sunken | QStyle::State_On);
    }
    p.drawComplexControl(QStyle::CC_ToolButton, option);
}

void chameleonButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        // The hand says "press here": a disabled button shows the plain pointer until enabled.
        if (!isEnabled() && testAttribute(Qt::WA_SetCursor)) {
            enabledCursor_ = cursor();
            cursorKept_ = true;
            unsetCursor();
        } else if (isEnabled() && cursorKept_) {
            setCursor(enabledCursor_);
            cursorKept_ = false;
        }
    }
    QToolButton::changeEvent(event);
}
