// SPDX-License-Identifier: GPL-3.0-or-later
#include "MdlMain.h"

#include "FrmAbout.h"
#include "FrmMain.h"
#include "ProgramIcons.h"

#include "buddywindow/KeyColourShape.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/NativePath.h"
#include "platform/Process.h"
#include "platform/SettingsStore.h"
#include "platform/Sound.h"
#include "platform/TrayIcon.h"
#include "platform/VbError.h"
#include "platform/WindowShape.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QPointer>

#include <cmath>

#ifndef BRAMBLET_VERSION_MAJOR
#define BRAMBLET_VERSION_MAJOR 1
#define BRAMBLET_VERSION_MINOR 0
#define BRAMBLET_VERSION_PATCH 0
#endif

namespace bramblet::MdlMain {

namespace {

// Made at the first need and deleted by an unload; never by the exit handlers: when the X server
// goes away the toolkit ends the program from inside its event loop, and a window destroyed after
// that reaches for the gone display.
FrmMain* mainForm = nullptr;
QPointer<FrmAbout> aboutForm;
bool shuttingDown = false;

const QString FormSection = QStringLiteral("Form");

const double DefaultTwips = 300.0;
// Window positions on X11 are 16-bit signed pixels (15 twips each); a stored value beyond them
// is no place on any desktop.
const double LargestTwips = 32767.0 * 15;

// Set once the settings file was found unusable and said so: it is not tried again.
bool settingsRefused = false;

void reportSettingsFault(const platform::VbError& error) {
    settingsRefused = true;
    platform::Dialogs::get().messageBox(QString::fromStdString(error.description()), AppName,
                                        platform::MessageIcon::None, platform::MessageButtons::Ok);
}

// A stored position, or the default when the value is not a number or lies beyond any desktop.
double storedTwips(const QString& key) {
    if (settingsRefused)
        return DefaultTwips;
    QString text;
    try {
        text = platform::SettingsStore::get().read(AppName, FormSection, key, QStringLiteral("300"));
    } catch (const platform::VbError& error) {
        reportSettingsFault(error);
        return DefaultTwips;
    }
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) && std::abs(value) <= LargestTwips ? value : DefaultTwips;
}

QString wholeTwips(double twips) {
    return QString::number(std::llround(twips));
}

void trayMessage(int message) {
    if (frmMainLoaded())
        frmMain().Form_MouseMove(0, 0, message, 0);
}

} // namespace

FrmMain& frmMain() {
    if (!mainForm) {
        mainForm = new FrmMain();
        mainForm->Form_Load();
    }
    return *mainForm;
}

bool frmMainLoaded() {
    return mainForm != nullptr;
}

FrmAbout& frmAbout() {
    if (!aboutForm) {
        aboutForm = new FrmAbout();
        aboutForm->Form_Load();
    }
    return *aboutForm;
}

bool frmAboutLoaded() {
    return !aboutForm.isNull();
}

void unloadFrmAbout() {
    if (!aboutForm)
        return;
    aboutForm->hide();
    // Later: the click that unloads it may still be running inside it.
    aboutForm->deleteLater();
    aboutForm.clear();
}

void Startup() {
    platform::Process& process = platform::Process::get();
    // Another instance ends this one quietly; a lock that cannot be taken at all is said, and
    // ends this one with status 1.
    bool anotherRuns = false;
    try {
        anotherRuns = !process.lockSingleInstance(AppName.toStdString());
    } catch (const platform::VbError& error) {
        platform::Dialogs::get().messageBox(QString::fromStdString(error.description()), AppName,
                                            platform::MessageIcon::Critical, platform::MessageButtons::Ok);
        process.endNow(1);
    }
    if (anotherRuns)
        process.endNow(0);

    FrmMain& form = frmMain();
    Translucent(&form);
    form.hide();
    PlaySound(QStringLiteral("open"));
    form.lbl_title->resize(form.lbl_title->width(), form.height());
    form.moveTwips(storedTwips(QStringLiteral("Left")), storedTwips(QStringLiteral("Top")), 1575, 2100);
    form.show();
    ApplyChime(true);
    platform::TrayIcon::get().onMessage(trayMessage);
    // Asked to end by the system (log-out, Ctrl+C): the same goodbye as a closed window.
    process.onEndRequest([] { CloseBuddy(); });
    UpdateIconTray(1);
}

void ShutdownBuddy() {
    FrmMain& form = frmMain();
    Active(1);
    platform::Clock::get().processEvents();
    if (!settingsRefused) {
        platform::SettingsStore& settings = platform::SettingsStore::get();
        try {
            settings.write(AppName, FormSection, QStringLiteral("Top"), wholeTwips(form.topTwips()));
            settings.write(AppName, FormSection, QStringLiteral("Left"), wholeTwips(form.leftTwips()));
        } catch (const platform::VbError& error) {
            reportSettingsFault(error);
        }
    }
    PlaySound(QStringLiteral("close"));
    platform::TrayIcon::get().remove();
    PauseMs(2000);
}

void CloseBuddy() {
    // A second close while the goodbye plays changes nothing.
    if (shuttingDown)
        return;
    shuttingDown = true;
    frmMain().Form_Unload();
    frmMain().hide();
    unloadFrmAbout();
    platform::Process::get().endNow(0);
}

void SetTranslucent(QWidget* window, QRgb colourKey, int alpha, std::uint8_t flags) {
    try {
        if (alpha < 0 || alpha > 255)
            throw platform::VbError::standard(platform::vberr::Overflow, AppName.toStdString());
        if (flags & 2)
            window->setWindowOpacity(alpha / 255.0);
        if (flags & 1) {
            // The shape mask stands for the colour key, and it knows one colour only.
            if (colourKey != KeyColour)
                throw platform::VbError::standard(platform::vberr::InvalidCall, AppName.toStdString());
            if (auto* buddy = dynamic_cast<FrmMain*>(window))
                buddy->setKeyColourShaping(true);
            else
                platform::setDeviceShape(window, opaqueRegion(window->grab().toImage()));
        }
    } catch (const platform::VbError& error) {
        platform::Dialogs::get().messageBox(
            QString::fromStdString(error.description() + " Source : " + error.source()), AppName,
            platform::MessageIcon::None, platform::MessageButtons::Ok);
    }
}

void Translucent(QWidget* window) {
    SetTranslucent(window, KeyColour, 0, 1);
    if (!(window->windowFlags() & Qt::WindowStaysOnTopHint))
        window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

QString trayTipField(const QString& timeWord, const QString& mood) {
    const QString tip = QStringLiteral("Bramblet %1.%2.0.%3\r\nBrimTime: %4\r\nBrimMood: %5")
                            .arg(BRAMBLET_VERSION_MAJOR)
                            .arg(BRAMBLET_VERSION_MINOR)
                            .arg(BRAMBLET_VERSION_PATCH)
                            .arg(timeWord, mood);
    return (tip + QChar(0)).leftJustified(64, QLatin1Char(' '), true);
}

void UpdateIconTray(std::int16_t mode) {
    const QString field = trayTipField(GetTime(), GetMood());
    // What the tray shows: the text up to its terminating zero, one line per line break.
    QString shown = field.left(field.indexOf(QChar(0)) < 0 ? field.size() : field.indexOf(QChar(0)));
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The window's icon, or the same drawings while the window has none yet (see FrmMain).
    FrmMain& form = frmMain();
    const QIcon icon = form.testAttribute(Qt::WA_SetWindowIcon)
                           ? form.windowIcon()
                           : icons::programIcon(icons::Program::Bramblet);
    if (mode == 1)
        platform::TrayIcon::get().add(icon, shown);
    else
        platform::TrayIcon::get().modify(icon, shown);
}

QString GetMood() {
    return QStringLiteral("Happy");
}

QString GetTime() {
    const int hour = platform::Clock::get().now().toString(QStringLiteral("HH")).toInt();
    QString word;
    if (hour <= 6)
        word = QStringLiteral("Night");
    else if (hour <= 10)
        word = QStringLiteral("Morning");
    else if (hour <= 12)
        word = QStringLiteral("Mid-Day");
    else if (hour <= 17)
        word = QStringLiteral("Afternoon");
    else if (hour <= 20)
        word = QStringLiteral("Evening");
    else
        word = QStringLiteral("Night");
    if (word == QLatin1String("Night"))
        frmAbout().mnuSleep_Click();
    return word;
}

void Active(std::int16_t awake) {
    FrmMain& form = frmMain();
    if (awake != 0) {
        form.setPicture(QString::fromStdString(platform::inProgramFolder("/Images/Blink/0.gif")));
        EnableTimers(true);
        Asleep = false;
    } else {
        form.setPicture(QString::fromStdString(platform::inProgramFolder("/Images/Rnd/Sleep.gif")));
        EnableTimers(false);
        PlaySound(QStringLiteral("sleep"));
        Asleep = true;
    }
}

void PlaySound(const QString& name) {
    const QString path =
        QString::fromStdString(platform::inProgramFolder(("/Sounds/" + name + ".wav").toStdString()));
    const std::string device = ("\"" + path.trimmed() + "\"").toStdString();
    platform::Sound& sound = platform::Sound::get();
    sound.sendString("close " + device);
    sound.sendString("open " + device);
    sound.sendString("play " + device);
}

void PauseMs(std::int32_t ms) {
    platform::Clock& clock = platform::Clock::get();
    if (ms > 0)
        clock.sleepMs(static_cast<std::uint32_t>(ms));
    clock.processEvents();
}

void EnableTimers(bool on) {
    FrmMain& form = frmMain();
    for (auto& [name, timer] : form.timers()) {
        // A chime switched off stays off when the timers come back after a click or a wake-up.
        if (QString::fromStdString(timer->tag()).toInt() == 1)
            timer->setEnabled(on && (timer != &form.Tmr_Chime || ChimeOn));
    }
}

void ApplyFloat(bool on) {
    frmMain().Tmr_Float.setEnabled(on);
}

void ApplyChime(bool on) {
    ChimeOn = on;
    frmMain().Tmr_Chime.setEnabled(on);
}

QString programPath() {
    const QString folder = QString::fromStdString(platform::programFolder());
    return folder + QLatin1Char('/') + QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

void resetForTests() {
    unloadFrmAbout();
    delete mainForm;
    mainForm = nullptr;
    Asleep = false;
    ChimeOn = true;
    shuttingDown = false;
    settingsRefused = false;
    popupMenu = [](QMenu& menu, QPoint at) { menu.exec(at); };
}

} // namespace bramblet::MdlMain
