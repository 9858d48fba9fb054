// SPDX-License-Identifier: GPL-3.0-or-later
#include "SComboBox.h"

#include <QAbstractItemView>

SComboBox::SComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(12);
    setPlaceholderText(QString());
    setCurrentIndex(-1);
}

void SComboBox::AddItem(const QString& text) {
    const int picked = currentIndex();
    addItem(text);
    // Adding to an empty list must not pick its first item: the box stays empty until the user
    // chooses.
    setCurrentIndex(picked);
}

void SComboBox::setColors(const QColor& box, const QColor& list, const QColor& border) {
    // Colours go through the palette so that the style still draws its own arrow and frame.
    QPalette pal = palette();
    pal.setColor(QPalette::Button, box);
    pal.setColor(QPalette::Base, list);
    pal.setColor(QPalette::Window, box);
    pal.setColor(QPalette::ButtonText, Qt::black);
    pal.setColor(QPalette::Text, Qt::black);
    pal.setColor(QPalette::Mid, border);
    pal.setColor(QPalette::Dark, border);
    pal.setColor(QPalette::Highlight, border);
    // Disabled, the box loses most of its colour and the text is dimmed more than half-way to it.
    const QColor greyBox = QColor::fromHsv(box.hsvHue(), box.hsvSaturation() / 4, box.value());
    const QColor dimmed(greyBox.red() * 3 / 5, greyBox.green() * 3 / 5, greyBox.blue() * 3 / 5);
    for (QPalette::ColorRole role : {QPalette::ButtonText, QPalette::Text, QPalette::WindowText})
        pal.setColor(QPalette::Disabled, role, dimmed);
    for (QPalette::ColorRole role : {QPalette::Button, QPalette::Base, QPalette::Window})
        pal.setColor(QPalette::Disabled, role, greyBox);
    setPalette(pal);
    // The open list is a window of its own, which takes no palette from the box: give it the
    // list colour, as the face of its items and behind them.
    QPalette listPal = pal;
    listPal.setColor(QPalette::Base, list);
    listPal.setColor(QPalette::Window, list);
    listPal.setColor(QPalette::Button, list);
    view()->setPalette(listPal);
    if (QWidget* popup = view()->parentWidget())
        popup->setPalette(listPal);
}
