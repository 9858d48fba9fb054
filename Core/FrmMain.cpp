// SPDX-License-Identifier: GPL-3.0-or-later
#include "FrmMain.h"

#include "MdlMain.h"

#include "buddywindow/PictureFile.h"
#include "buddywindow/WindowDrag.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "platform/VbError.h"
#include "platform/WindowShape.h"

#include <QCloseEvent>
#include <QCursor>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace mallowkin {

namespace {

// Module-level state of the title search.
QString SearchPattern;
platform::WindowId FoundWindow = 0;

} // namespace

FrmMain::FrmMain() : BuddyWindow(QStringLiteral("Mallowkin")), BuddyTimers("0") {
    // Design position and size; start-up moves and sizes the window to the buddy's picture.
    setGeometry(px(105), px(105), px(4290), px(3255));

    lbl_title = new TitleLabel(
        this, px(3255), [this](int button) { lbl_title_MouseDown(button); },
        [this] { lbl_title_DblClick(); });
    // Start-up places the clock label where the buddy's description puts it.
    LblTime = buddywindow::newClockLabel(this, {0, 0});
    setShapedLabel(LblTime);

    // The timers' hidden name labels. The window-title list beside them is plain data (List1).
    Picture1 = new QWidget(this);
    Picture1->hide();
    const char* captions[] = {"Timer controlling window docking",    "Timer controlling hourly chime",
                              "Timer controlling error checking",    "Timer controlling the floating",
                              "Timer controlling random animations", "Timer controlling the breathing",
                              "Timer controlling the blinking"};
    for (const char* caption : captions)
        new QLabel(QString::fromLatin1(caption), Picture1);

    Tmr_WindowDock.onTimer([this] { Tmr_WindowDock_Timer(); });

    // The docking tick and the guard wait, parked, while they have nothing to do; the desktop's
    // changes wake them (Docking.cpp, AnnoyAndFloat.cpp). The tick looks the window up again: it
    // may be gone, or another one.
    platform::Desktop::get().onChanges([this] { desktopChanged(); });
    refreshDockTick();
}

FrmMain::~FrmMain() = default;

std::array<FrmMain::NamedTimer, 7> FrmMain::timers() {
    std::array<NamedTimer, 7> all{{{"Tmr_WindowDock", &Tmr_WindowDock}}};
    const auto shared = sharedTimers();
    std::copy(shared.begin(), shared.end(), all.begin() + 1);
    return all;
}

void FrmMain::EnableTimers(bool on) {
    for (auto& [name, timer] : timers()) {
        if (QString::fromStdString(timer->tag()).toInt() == 1)
            timer->setEnabled(on);
    }
}

// The timer handlers live with the behaviours they drive: BlinkBreathe, TitleReactions,
// AnnoyAndFloat, HourlyChime and Docking.

void FrmMain::Form_Load() {
    EnableTimers(true);
}

void FrmMain::Form_Unload() {
    MdlMain::ShutdownBuddy();
}

// Where the docked buddy sits depends on its own place and size too: whoever moves or resizes
// it (the window-state guard, a drag, start-up) lets the docking tick look again; the tick's own
// moves are news to it. The guard looks after every move, the tick's too, and every change of
// the window's state (minimised) or showing.
void FrmMain::placeChanged() {
    wakeGuard();
    if (place() != dockPlacedAt_)
        refreshDockTick();
}

void FrmMain::resizeEvent(QResizeEvent* event) {
    BuddyWindow::resizeEvent(event);
    wakeGuard();
    refreshDockTick();
}

void FrmMain::changeEvent(QEvent* event) {
    BuddyWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        wakeGuard();
}

void FrmMain::showEvent(QShowEvent* event) {
    BuddyWindow::showEvent(event);
    wakeGuard();
}

void FrmMain::wakeGuard() {
    Tmr_Error.setParked(false);
}

void FrmMain::closeEvent(QCloseEvent* event) {
    // Closing the window (window manager, log-out) is the unload: ShutdownBuddy saves and ends.
    event->ignore();
    if (!MdlMain::ShuttingDown)
        Form_Unload();
}

void FrmMain::Form_MouseMove(int, int, double x, double) {
    // The tray icon's mouse messages arrive here, the message number in x.
    if (std::lround(x) != 0x206)
        return;
    if (MdlMain::showContextMenu)
        MdlMain::showContextMenu(QCursor::pos());
    if (!MdlMain::Asleep) {
        const int n = static_cast<int>(platform::Random::get().next() * 3) + 1;
        MdlMain::PlaySound(QStringLiteral("click") + QString::number(n), QStringLiteral("None"));
    }
}

void FrmMain::lbl_title_MouseDown(int button) {
    if (button == vbLeftButton && MdlMain::DockFree) {
        EnableTimers(false);
        // The window follows the pointer while the button is held; this returns once it is up,
        // so that the timers start again after the drag, not during it.
        buddywindow::dragWindow(this, lbl_title->pressedAt());
    } else if (button == vbRightButton) {
        EnableTimers(false);
        platform::Random::get().reseed();
        if (!MdlMain::Asleep) {
            const int n = static_cast<int>(platform::Random::get().next() * 3) + 1;
            MdlMain::PlaySound(QStringLiteral("click") + QString::number(n), QStringLiteral("None"));
        }
        if (MdlMain::showContextMenu)
            MdlMain::showContextMenu(QCursor::pos());
    }
    if (!MdlMain::Asleep)
        EnableTimers(true);
}

void FrmMain::lbl_title_DblClick() {
    hide();
}

void FrmMain::comeForward() {
    show();
    raise();
}

void FrmMain::setPicture(const QString& path) {
    QImage decoded;
    const Frame& frame = programFrames().load(path, &decoded);
    picturePath_ = path;
    showFrame(frame.key, frame.shape, buddywindow::picturePixels(path, std::move(decoded)));
}

platform::WindowId FrmMain::hWnd() {
    return static_cast<platform::WindowId>(winId());
}

void SetTranslucent(QWidget* window, QRgb colourKey, int alpha, std::uint8_t flags) {
    reportingErrors(QStringLiteral("SetTranslucent"), [&] {
        if (alpha < 0 || alpha > 255)
            throw platform::VbError::standard(platform::vberr::Overflow);
        // Flag 1: see-through by colour key (the shape mask); flag 2: the whole window's opacity.
        if (flags & 2)
            window->setWindowOpacity(alpha / 255.0);
        if (flags & 1) {
            if (colourKey != KeyColour)
                throw platform::VbError::standard(platform::vberr::InvalidCall);
            if (auto* buddy = dynamic_cast<FrmMain*>(window)) {
                buddy->setKeyColourShaping(true);
            } else {
                // Other windows are shaped once from what they show when they load.
                // The grab holds the window's device pixels, as the screen will show them.
                QRegion shape = opaqueRegion(window->grab().toImage());
                platform::setDeviceShape(window, shape.isEmpty() ? nothingShown() : shape);
            }
        }
    });
}

void Translucent(QWidget* window, bool topAndParent) {
    reportingErrors(QStringLiteral("Translucent"), [&] {
        SetTranslucent(window, KeyColour, 0, 1);
        if (topAndParent) {
            if (!(window->windowFlags() & Qt::WindowStaysOnTopHint))
                window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
            const platform::WindowId taskbar = FindWindowByTitle(QStringLiteral("*Shell_TrayWnd*"), false);
            // Tied to the window found (kept above it, never embedded in it); none leaves it free.
            if (taskbar && window->windowHandle()) {
                if (QWindow* foreign = QWindow::fromWinId(static_cast<WId>(taskbar)))
                    window->windowHandle()->setTransientParent(foreign);
            }
        }
    });
}

platform::WindowId FindWindowByTitle(const QString& pattern, bool caseSensitive) {
    SearchPattern = caseSensitive ? pattern : pattern.toUpper();
    FoundWindow = 0;
    for (const platform::DesktopWindow& window : platform::Desktop::get().topLevelWindows()) {
        if (!MatchWindowTitle(window, caseSensitive))
            break;
    }
    return FoundWindow;
}

bool MatchWindowTitle(const platform::DesktopWindow& window, bool caseSensitive) {
    if (window.parent != 0 || !window.visible)
        return true;
    // The title as a 128-character buffer holds it.
    QString title = window.title.left(127);
    if (title.isEmpty())
        return true;
    if (!caseSensitive)
        title = title.toUpper();
    if (matchesPattern(title, SearchPattern)) {
        FoundWindow = window.id;
        return false;
    }
    return true;
}

bool matchesPattern(const QString& text, const QString& pattern) {
    // Greedy matching with one backtrack point per "*": linear enough for window titles.
    qsizetype t = 0, p = 0, starP = -1, starT = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == QLatin1Char('*')) {
            starP = p++;
            starT = t;
        } else if (p < pattern.size() && pattern[p] == text[t]) {
            ++p;
            ++t;
        } else if (starP >= 0) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}

} // namespace mallowkin
