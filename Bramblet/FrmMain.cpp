// SPDX-License-Identifier: GPL-3.0-or-later
#include "FrmMain.h"

#include "FrmAbout.h"
#include "MdlMain.h"

#include "ProgramIcons.h"

#include "buddywindow/PictureFile.h"
#include "buddywindow/WindowDrag.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/HourCaption.h"
#include "platform/NativePath.h"
#include "platform/Random.h"

#include <QCloseEvent>
#include <QCursor>
#include <QWindow>

#include <cmath>

// The built-in pictures live in a static library: their resources are registered by hand.
static void initBuiltInPictures() {
    Q_INIT_RESOURCE(bramblet);
}

namespace bramblet {

namespace {

QString inFolder(const QString& literal) {
    return QString::fromStdString(platform::inProgramFolder(literal.toStdString()));
}

} // namespace

FrmMain::FrmMain() : BuddyWindow(QStringLiteral("Bramblet")), BuddyTimers("1") {
    initBuiltInPictures();
    // The tray shows the window's icon: the one her launcher shows. Drawn at every size a
    // window manager may show, which takes longer than showing her: once she is on the screen.
    afterFirstSight([this] { setWindowIcon(icons::programIcon(icons::Program::Bramblet)); });
    // The design size is the picture's: 1575 x 2100 twips.
    setGeometry(px(300), px(300), 105, 140);
    setPlaceAgainAfterFraming(true);
    const QImage builtIn = buddywindow::readPicture(QStringLiteral(":/bramblet/Bramblet.gif"));
    showFrame(builtIn, opaqueRegion(builtIn));

    lbl_title = new TitleLabel(this, height(), [this](int button) { lbl_title_MouseDown(button); });
    // The clock label lies on the board Bramblet holds up in the clock picture.
    LblTime = buddywindow::newClockLabel(this, {28, 103});
    setShapedLabel(LblTime);
}

FrmMain::~FrmMain() = default;

void FrmMain::Form_Load() {
    FloatStep = 1;
    Chimed = false;
}

void FrmMain::Form_Unload() {
    MdlMain::ShutdownBuddy();
}

void FrmMain::closeEvent(QCloseEvent* event) {
    // Closed by the window manager or at log-out: the same unload as the menu's Close.
    event->ignore();
    MdlMain::CloseBuddy();
}

void FrmMain::Form_MouseMove(int, int, double x, double) {
    if (std::lround(x) == TrayLeftDoubleClick)
        show();
}

void FrmMain::lbl_title_MouseDown(int button) {
    if (button == vbLeftButton) {
        MdlMain::EnableTimers(false);
        // The window follows the pointer while the button is held; this returns once it is up,
        // so that the timers start again after the drag, not during it.
        buddywindow::dragWindow(this, lbl_title->pressedAt());
    } else if (button == vbRightButton) {
        MdlMain::EnableTimers(false);
        platform::Random::get().reseed();
        if (!MdlMain::Asleep) {
            const int n = static_cast<int>(std::floor(platform::Random::get().next() * 3)) + 1;
            MdlMain::PlaySound(QStringLiteral("brim") + QString::number(n));
        }
        MdlMain::popupMenu(*MdlMain::frmAbout().Menu, QCursor::pos());
    }
    if (!MdlMain::Asleep)
        MdlMain::EnableTimers(true);
}

void FrmMain::Blink() {
    for (int n : {0, 1, 2, 3, 4, 4, 3, 2, 1, 0}) {
        setPicture(inFolder(QStringLiteral("/Images/Blink/%1.gif").arg(n)));
        MdlMain::PauseMs(50);
    }
}

void FrmMain::Breathe() {
    for (int n = 0; n <= 4; ++n) {
        setPicture(inFolder(QStringLiteral("/Images/Breathe/%1.gif").arg(n)));
        MdlMain::PauseMs(500);
    }
}

void FrmMain::Tmr_Blink_Timer() {
    Blink();
}

void FrmMain::Tmr_Breathe_Timer() {
    Breathe();
}

void FrmMain::Tmr_Chime_Timer() {
    const QDateTime now = platform::Clock::get().now();
    const int m = now.time().minute();
    const int s = now.time().second();
    if (m == 0 && s < 4 && !Chimed) {
        MdlMain::EnableTimers(false);
        Tmr_Chime.setEnabled(true);
        setPicture(inFolder(QStringLiteral("/Images/Rnd/Time.gif")));
        show();
        LblTime->setText(platform::hourCaption(now));
        MdlMain::PlaySound(QStringLiteral("chime"));
        LblTime->show();
        Chimed = true;
    } else if (m == 0 && s > 4 && Chimed) {
        Chimed = false;
        MdlMain::EnableTimers(true);
        MdlMain::Active(1);
        setPicture(inFolder(QStringLiteral("/Images/Blink/0.gif")));
        LblTime->hide();
    }
}

void FrmMain::Tmr_Error_Timer() {
    if (isMinimized()) {
        setWindowState(windowState() & ~Qt::WindowMinimized);
        show();
        MdlMain::PlaySound(QStringLiteral("chibi"));
    }
}

void FrmMain::Tmr_Float_Timer() {
    platform::Random& random = platform::Random::get();
    random.reseed();
    if (FloatStep != 0) {
        const double dy = std::floor(random.next() * 50 - 25);
        const double dx = std::floor(random.next() * 50 - 25);
        moveTwips(leftTwips() + dx, topTwips() + dy);
        FloatStep = 0;
    } else {
        FloatStep = 1;
    }
}

void FrmMain::Tmr_Rnd_Timer() {
    MdlMain::UpdateIconTray(0);
}

void FrmMain::setPicture(const QString& path) {
    QImage decoded;
    auto found = frames_.find(path);
    if (found == frames_.end()) {
        std::optional<Frame> frame = loadFrame(path, &decoded);
        if (!frame)
            return;
        found = frames_.insert(path, std::move(*frame));
    }
    picturePath_ = path;
    showFrame(found->key, found->shape, buddywindow::picturePixels(path, std::move(decoded)));
    emit pictureShown(path);
}

} // namespace bramblet
