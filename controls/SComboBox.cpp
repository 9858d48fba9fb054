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
