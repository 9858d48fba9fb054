// SPDX-License-Identifier: GPL-3.0-or-later
#include "FrmAbout.h"

#include "BuilderIcons.h"
#include "BuilderVersion.h"
#include "Twips.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

using builder::px;

namespace {

// The sans-serif hint lets Qt substitute a similar font where Arial is not installed.
QFont arial(double points, bool bold = false, bool underline = false) {
    QFont f(QStringLiteral("Arial"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setUnderline(underline);
    return f;
}

// Positions are given in twips and converted by px. adjustSize then fits the label to its caption
// and font.
QLabel* text(QWidget* parent, const char* name, const QString& caption, int leftTwips, int topTwips,
             const QFont& font) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(QLatin1String(name));
    l->setFont(font);
    l->move(px(leftTwips), px(topTwips));
    l->adjustSize();
    return l;
}

// Each icon is a 240-twip square, and its pixmap is rendered at that size so it is not scaled
// again.
QLabel* picture(QWidget* parent, const char* name, const QIcon& icon, int leftTwips, int topTwips) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(px(leftTwips), px(topTwips), px(240), px(240));
    l->setPixmap(icon.pixmap(px(240), px(240)));
    return l;
}

} // namespace

// CustomizeWindowHint drops the default decorations, leaving only a title and a close button on a
// tool window.
FrmAbout::FrmAbout(QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint) {
    setObjectName(QStringLiteral("FrmAbout"));
    setWindowTitle(QStringLiteral("About"));
    setModal(true);
    // The dialog's size is given in twips like its contents, so everything scales together through
    // px.
    resize(px(3810), px(2175));

    text(
        this, "Label1",
        QStringLiteral("Mallowkin buddy maker. V%1.%2").arg(builder::VersionMajor).arg(builder::VersionMinor),
        60, 60, arial(8.25, true));
    text(this, "Label2", QStringLiteral("Creates buddy modules for Mallowkin. "), 30, 600, arial(8.25));

    // Shown as links for the day the help and the forums exist; clicking them does nothing.
    QPalette blue = palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
    picture(this, "Image1", builder::helpIcon(), 60, 840);
    text(this, "Label3", QStringLiteral("Online help file"), 300, 870, arial(8.25, false, true))
        ->setPalette(blue);
    picture(this, "Image2", builder::forumsIcon(), 60, 1080);
    text(this, "Label4", QStringLiteral("Forums"), 300, 1110, arial(8.25, false, true))->setPalette(blue);

    text(this, "Label6", QStringLiteral("Made by the Mallowkin developers"), 30, 1680, arial(6.75));

    // Both close controls are kept as members so eventFilter can recognise them.
    Label5 = text(this, "Label5", QStringLiteral("Close"), 2970, 1920, arial(8.25, true));
    Image3 = picture(this, "Image3", builder::closeIcon(), 3480, 1920);
    for (QLabel* closer : {Label5, Image3}) {
        closer->setCursor(Qt::PointingHandCursor);
        closer->installEventFilter(this);
    }
}

// Closes on a left-button release over either control; presses, other buttons and all other events
// go to QDialog.
bool FrmAbout::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == Label5 || watched == Image3) && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
