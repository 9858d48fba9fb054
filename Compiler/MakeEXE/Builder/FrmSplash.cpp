// SPDX-License-Identifier: GPL-3.0-or-later
#include "FrmSplash.h"

#include "BuilderIcons.h"
#include "Twips.h"
#include "frmMain.h"

#include "platform/Clock.h"

#include <QLabel>
#include <QScreen>

using builder::px;

// A frameless splash window of fixed size, with a magenta background behind the picture.
FrmSplash::FrmSplash() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("FrmSplash"));
    setWindowTitle(QStringLiteral("Form1"));
    setFixedSize(px(5250), px(2250));
    setAutoFillBackground(true);
    QPalette magenta = palette();
    magenta.setColor(QPalette::Window, QColor(255, 0, 255));
    setPalette(magenta);
    auto* picture = new QLabel(this);
    picture->setGeometry(rect());
    // The picture is stretched to the whole window, ignoring its aspect ratio.
    picture->setPixmap(
        builder::splashPicture().scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    // screen() can be null, and then the window stays where Qt puts it.
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
}

// Maps 0–255 onto Qt's 0.0–1.0; for example, 128 gives about 0.5.
void FrmSplash::setOpacity(int opacity) {
    setWindowOpacity(opacity / 255.0);
}

// Blocks the caller: 26 fade-in steps of 50 ms, a two-second hold, and 26 fade-out steps, about
// 4.6 s in all. It then creates the main window, closes the splash and hands the window to the
// caller.
std::unique_ptr<frmMain> FrmSplash::run() {
    constexpr int StepMs = 50;
    setOpacity(0);
    show();
    // Lets the window appear at opacity 0 before the fade starts.
    platform::Clock::get().processEvents();
    // The fade tops out at 250, about 98% opacity, not 255.
    for (int opacity = 0; opacity <= 250; opacity += 10) {
        setOpacity(opacity);
        platform::waitMs(StepMs);
    }
    platform::waitMs(2000);
    for (int opacity = 250; opacity >= 0; opacity -= 10) {
        setOpacity(opacity);
        platform::waitMs(StepMs);
    }
    auto main = std::make_unique<frmMain>();
    main->show();
    close();
    return main;
}
