// SPDX-License-Identifier: GPL-3.0-or-later
#include "MdlMain.h"
#include "MdlMainInternal.h"

#include "FrameCache.h"
#include "FrmMain.h"
#include "StoredSettings.h"

#include "ProgramIcons.h"

#include "platform/Clock.h"
#include "platform/NativePath.h"
#include "platform/SettingsStore.h"
#include "platform/TrayIcon.h"

#include <QGuiApplication>
#include <QIcon>

namespace mallowkin::MdlMain {

namespace internal {

// These are the definitions MdlMainInternal.h declares. resetForTests puts each back to these
// starting values.
QString fallBackFrom;
bool reportShowing = false;
std::optional<UnpackRun> unpackAhead;

QString inFolder(const QString& literal) {
    return QString::fromStdString(platform::inProgramFolder(literal.toStdString()));
}

QString setting(const QString& section, const QString& key, const QString& fallback) {
    return platform::SettingsStore::get().read(AppName, section, key, fallback);
}

void saveSetting(const QString& section, const QString& key, const QString& value) {
    reportingErrors(QStringLiteral("SaveSetting"),
                    [&] { platform::SettingsStore::get().write(AppName, section, key, value); });
}

// Fifteen significant digits in the 'g' form: 3.0 gives "3", 0.1 gives "0.1" and 1e16 gives
// "1e+16".
QString numberText(double value) {
    return QString::number(value, 'g', 15);
}

} // namespace internal

namespace {

// Created by frmMain, and deleted only by resetForTests.
FrmMain* loadedFrmMain = nullptr;

} // namespace

QIcon ProgramIcon() {
    return icons::programIcon(icons::Program::Mallowkin);
}

void CarryProgramIcon() {
    // Drawn at every size a window manager may show, which takes longer than showing the buddy:
    // so only once the buddy is on the screen, and once.
    const bool buddyCarries = !loadedFrmMain || loadedFrmMain->testAttribute(Qt::WA_SetWindowIcon);
    const bool othersCarry = !QGuiApplication::windowIcon().isNull();
    if (buddyCarries && othersCarry)
        return;
    // The buddy's window and every other one, message boxes included, carry it.
    const QIcon icon = ProgramIcon();
    if (!buddyCarries)
        loadedFrmMain->setWindowIcon(icon);
    if (!othersCarry)
        QGuiApplication::setWindowIcon(icon);
}

FrmMain& frmMain() {
    // The pointer is stored before Form_Load runs, so a call to frmMain during the load returns
    // this same window instead of creating another. The tray handler checks the pointer, so tray
    // messages after resetForTests are dropped.
    if (!loadedFrmMain) {
        loadedFrmMain = new FrmMain();
        platform::TrayIcon::get().onMessage([](int message) {
            if (loadedFrmMain)
                loadedFrmMain->Form_MouseMove(0, 0, message, 0);
        });
        loadedFrmMain->Form_Load();
    }
    return *loadedFrmMain;
}

bool frmMainLoaded() {
    return loadedFrmMain != nullptr;
}

void WaitMs(std::int32_t ms) {
    platform::waitMs(ms);
}

// The window is deleted first. The three DockState writes each call DockingChanged. Clearing
// programFrames also sets its decode count back to zero.
void resetForTests() {
    delete loadedFrmMain;
    loadedFrmMain = nullptr;
    programFrames().clear();
    DebugMode = false;
    BuddyExeName.clear();
    StartTick = 0;
    SoundOn = true;
    DockFree = true;
    DockActive = false;
    WindowMonOn = false;
    GardenOn = false;
    DockHeight = 0;
    ShutDownDelay = 0;
    BuddyWords.clear();
    Asleep = false;
    NightTime = {};
    Animating = false;
    ShuttingDown = false;
    internal::fallBackFrom.clear();
    internal::reportShowing = false;
    internal::unpackAhead.reset();
    forgetReportedSettings();
    showContextMenu = nullptr;
    unloadFrmAbout = unloadFrmMenu = unloadFrmSelect = unloadFrmSettings = nullptr;
}

} // namespace mallowkin::MdlMain
