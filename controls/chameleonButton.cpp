#include "chameleonButton.h"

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
