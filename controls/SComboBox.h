// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QComboBox>

// A skinnable drop-down list: the user picks one of its items, nothing can be typed. Colours
// of the box, its list and its border are properties; nothing is selected until the user
// picks an item.
class SComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit SComboBox(QWidget* parent = nullptr);

    void AddItem(const QString& text);
    // Index of the picked item, -1 while none is.
    int ListIndex() const { return currentIndex(); }
    // The picked item's text; empty while none is.
    QString Text() const { return currentText(); }

    void setColors(const QColor& box, const QColor& list, const QColor& border);
};
