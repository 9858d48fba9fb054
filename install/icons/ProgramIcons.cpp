// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramIcons.h"

#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QSize>
#include <QString>

static void registerIconResources() {
    Q_INIT_RESOURCE(icons);
}

namespace icons {

namespace {
QString baseName(Program program) {
    switch (program) {
    case Program::Mallowkin:
        return QStringLiteral("mallowkin");
    case Program::Builder:
        return QStringLiteral("builder");
    case Program::Bramblet:
        break;
    }
    return QStringLiteral("bramblet");
}

// The drawn sizes of one program's icon, each read from the resources when it is asked for and
// not kept. An icon that holds its pictures decoded holds every size for good, the largest alone
// 256 KB, in a buddy that shows the icon only at the tray's size and hands the rest to the X
// server once; the pictures are small files that decode in a moment. The size a request gets
// is the one the toolkit's own icon would give: the smallest drawn size that covers it, or the
// largest, scaled smoothly, and tinted by the toolkit for the other modes.
class DrawnIconEngine final : public QIconEngine {
public:
    explicit DrawnIconEngine(QString name) : name_(std::move(name)) {}

    QIconEngine* clone() const override { return new DrawnIconEngine(name_); }
    QString key() const override { return QStringLiteral("DrawnIconEngine"); }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        // Only the normal pictures are drawn: the others are made from them when asked for.
        QList<QSize> sizes;
        if (mode == QIcon::Normal && state == QIcon::Off) {
            for (const int side : drawnSizes())
                sizes << QSize(side, side);
        }
        return sizes;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = drawnSideFor(size);
        QSize actual(side, side);
        if (actual.width() > size.width() || actual.height() > size.height())
            actual.scale(size, Qt::KeepAspectRatio);
        return actual;
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        const QPixmap picture = drawn(drawnSideFor(size));
        // The other modes are made from the picture by the toolkit's icon of it (which keeps
        // what it makes in the pixmap cache); the normal one is scaled here as that icon does,
        // so that the cache keeps no copy of it.
        if (mode != QIcon::Normal)
            return QIcon(picture).pixmap(size, mode, state);
        const QSize actual = actualSize(size, mode, state);
        return picture.size() == actual
                   ? picture
                   : picture.scaled(actual, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        const QSize wanted = rect.size() * ratio;
        QPixmap shown = pixmap(wanted, mode, state);
        shown.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect, shown);
    }

private:
    // The smallest drawn side whose picture covers `size`, or the largest.
    static int drawnSideFor(const QSize& size) {
        const QList<int> sides = drawnSizes();
        const qint64 wanted = qint64(size.width()) * size.height();
        for (const int side : sides) {
            if (qint64(side) * side >= wanted)
                return side;
        }
        return sides.last();
    }

    QPixmap drawn(int side) const {
        // Read as the PNG it is: a reader left to guess would load every picture plug-in
        // installed to ask each whether it knows the file.
        QImageReader reader(QStringLiteral(":/icons/%1-%2.png").arg(name_).arg(side), "png");
        reader.setAutoDetectImageFormat(false);
        return QPixmap::fromImage(reader.read());
    }

    QString name_;
};
} // namespace

QList<int> drawnSizes() {
    return {16, 22, 32, 48, 64, 128, 256};
}

QIcon programIcon(Program program) {
    static const bool registered = (registerIconResources(), true);
    (void)registered;
    return QIcon(new DrawnIconEngine(baseName(program)));
}

} // namespace icons
