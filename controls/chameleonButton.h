#pragma once

#include <QToolButton>

// A push button that shows an icon (and a caption when it has one) and blends into the
// window behind it until the pointer is over it. Click fires once for every completed press,
// by mouse or keyboard.
class chameleonButton : public QToolButton {
    Q_OBJECT
public:
    explicit chameleonButton(QWidget* parent = nullptr);
    chameleonButton(const QIcon& icon, const QString& toolTip, QWidget* parent = nullptr);

signals:
    void Click();
};
