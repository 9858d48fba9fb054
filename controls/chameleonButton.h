// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCursor>
#include <QToolButton>

// A push button that shows an icon (and a caption when it has one) and blends into the
// window behind it until the pointer is over it. Click fires once for every completed press,
// by mouse or keyboard. Disabled, its caption is dimmed half-way to its face, whatever colour the
// caption has, and it neither lights up under the pointer nor shows a hand there.
class chameleonButton : public QToolButton {
    Q_OBJECT
public:
    explicit chameleonButton(QWidget* parent = nullptr);
    chameleonButton(const QIcon& icon, const QString& toolTip, QWidget* parent = nullptr);

signals:
    void Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QCursor enabledCursor_;
    bool cursorKept_ = false;
};
