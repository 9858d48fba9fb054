// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ProgramIcons.h"

#include <QIcon>
#include <QImage>
#include <QString>
#include <gtest/gtest.h>

namespace icons {

// Whether `icon` shows the icon set's drawing of `name` ("mallowkin", ...) at every drawn size,
// pixel for pixel: a tray or a title bar then gets the picture drawn for its size, not another
// size scaled. Compared premultiplied, the form a pixmap keeps its pictures in on screen.
inline ::testing::AssertionResult showsDrawnIcon(const QIcon& icon, const QString& name) {
    for (const int size : drawnSizes()) {
        const QImage drawn = QImage(QStringLiteral(":/icons/%1-%2.png").arg(name).arg(size))
                                 .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (drawn.isNull())
            return ::testing::AssertionFailure() << name.toStdString() << " has no drawing at " << size;
        const QImage shown =
            icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (shown != drawn)
            return ::testing::AssertionFailure()
                   << "the icon at " << size << " px is not " << name.toStdString() << "'s drawing";
    }
    return ::testing::AssertionSuccess();
}

} // namespace icons
