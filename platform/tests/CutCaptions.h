// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The captions that a window's layout cuts in the fonts of this machine: the designs were laid out
// for fonts that are not here, and the look-alikes run wider.

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

#include <string>
#include <vector>

namespace testsupport {

namespace detail {
inline std::string named(const QWidget* w, const QString& text) {
    return (w->metaObject()->className() + QStringLiteral(" \"") + text + QStringLiteral("\"")).toStdString();
}
} // namespace detail

// One line for every label or button in `window` whose text (or picture) does not fit inside it,
// or that does not lie wholly inside its parent; empty when everything shows whole.
inline std::vector<std::string> cutCaptions(const QWidget* window) {
    std::vector<std::string> cut;
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        // A label tied to a control shows its "&" as the underline of the next letter.
        QString text = label->text();
        if (label->buddy())
            text.replace(QLatin1String("&&"), QStringLiteral("\x01"))
                .remove(QLatin1Char('&'))
                .replace(QChar(1), QLatin1Char('&'));
        const QPixmap picture = label->pixmap();
        if (text.isEmpty() && picture.isNull())
            continue;
        const QRect room = label->contentsRect();
        const QString name = text.isEmpty() ? QStringLiteral("picture") : text.left(40);
        if (!picture.isNull()) {
            const QSize size = picture.deviceIndependentSize().toSize();
            if (size.width() > room.width() || size.height() > room.height())
                cut.push_back(detail::named(label, name) + " is cut: its picture needs more room");
        } else if (label->wordWrap()) {
            if (label->heightForWidth(label->width()) > label->height())
                cut.push_back(detail::named(label, name) + " is cut at the bottom");
        } else {
            const QFontMetrics metrics = label->fontMetrics();
            const QStringList lines = text.split(QLatin1Char('\n'));
            for (const QString& line : lines) {
                if (metrics.horizontalAdvance(line) > room.width())
                    cut.push_back(detail::named(label, line) + " is wider than its label");
            }
            if (lines.size() * metrics.height() > room.height())
                cut.push_back(detail::named(label, name) + " is taller than its label");
        }
        if (!label->parentWidget()->rect().contains(label->geometry()))
            cut.push_back(detail::named(label, name) + " sticks out of its parent");
    }
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        QString text = button->text();
        text.remove(QLatin1Char('&'));
        if (text.isEmpty())
            continue;
        if (button->fontMetrics().horizontalAdvance(text) > button->width())
            cut.push_back(detail::named(button, text) + " is wider than its button");
        if (!button->parentWidget()->rect().contains(button->geometry()))
            cut.push_back(detail::named(button, text) + " sticks out of its parent");
    }
    return cut;
}

} // namespace testsupport
