// SPDX-License-Identifier: GPL-3.0-or-later
#include "MdlMain.h"
#include "MdlMainInternal.h"

#include "Conversions.h"
#include "DescriptionBounds.h"
#include "FrameCache.h"
#include "FrmMain.h"
#include "StoredSettings.h"

#include "ClsIniFile.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/NativePath.h"
#include "platform/Process.h"
#include "platform/Sound.h"
#include "platform/VbError.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace mallowkin::MdlMain {

using namespace internal;

namespace {

QString description(const tansy::ClsIniFile& reader, const char* section, const char* key) {
    return QString::fromStdString(tansy::toText(reader.GetValue(section, key)));
}

// A description value that does not convert: the error keeps its number and its words ("Type
// mismatch", "Overflow") and adds which key of which file holds what, so that the maker knows
// what to mend. `kind` is what the value should be.
template <class Convert>
auto describedValue(const tansy::ClsIniFile& reader, const char* section, const char* key, const char* kind,
                    Convert convert) {
    const QString text = description(reader, section, key);
    try {
        return convert(text);
    } catch (const platform::VbError& e) {
        if (e.number() != platform::vberr::TypeMismatch && e.number() != platform::vberr::Overflow)
            throw;
        const std::string where = std::string("[") + section + "] " + key + " in '" +
                                  platform::inProgramFolder("\\Buddies\\Settings.ini") + "'";
        const QString shown = text.size() > 40 ? text.left(40) + QStringLiteral("...") : text;
        const std::string what =
            text.isEmpty()
                ? " is missing or empty"
                : " holds \"" + shown.toStdString() + "\", which is " +
                      (e.number() == platform::vberr::Overflow ? "beyond the range of " : "not ") + kind;
        throw platform::VbError(e.number(), e.source(), e.description() + ": " + where + what,
                                e.helpContext());
    }
}

// The steps before the buddy: the single instance, the end request, the command-line words.
void beginStartup(const QString& commandLine) {
    platform::Process& process = platform::Process::get();
    // Another instance ends this one, with status 0 as ever: the buddy the user asked for is
    // there. It says so, and the running one comes forward. A lock that cannot be taken at all
    // is reported, and the report ends the program with status 1: run on without it, a second
    // start would put a second buddy on the same settings, unnoticed.
    bool anotherRuns = false;
    reportingErrors(QStringLiteral("Startup"),
                    [&] { anotherRuns = !process.lockSingleInstance(AppName.toStdString()); });
    if (anotherRuns) {
        std::fputs("Mallowkin is already running\n", stderr);
        process.askRunningInstance(AppName.toStdString());
        process.endNow(0);
    }
    // Without the channel a later start still ends; it only cannot bring the buddy forward.
    process.answerOtherStarts(AppName.toStdString(), [] {
        if (!BuddyExeName.isEmpty() && !ShuttingDown && !reportShowing && frmMainLoaded())
            frmMain().comeForward();
    });
    // Log-out and Ctrl+C close the buddy window, so that its position is saved.
    process.onEndRequest([] {
        if (ShuttingDown)
            return;
        // The goodbye comes once the settings are saved: the sound system gets ready meanwhile.
        if (SoundOn)
            platform::Sound::get().prepare();
        if (frmMainLoaded())
            frmMain().Form_Unload();
        platform::Process::get().endNow(0);
    });

    DebugMode = commandLine.contains(QLatin1String("debug"));
    platform::Sound::get().setDebugging(DebugMode);
    if (commandLine.contains(QLatin1String("remove")))
        RemoveBuddyFiles();
}

// The rest of start-up, with the buddy unpacked and its description read: settings, window,
// entrance, tray icon.
void showBuddy(const QString& module, const BuddyLook& look) {
    BuddyExeName = module;
    FrmMain& frm = frmMain();
    frm.LblTime->move(static_cast<int>(std::lround(look.timeLeft)),
                      static_cast<int>(std::lround(look.timeTop)));
    Translucent(&frm, true);
    frm.hide();

    ApplyFloat(storedBool("Misc", "Float", "False"));
    WindowMonOn = storedBool("Misc", "WindowMon", "False");
    DockHeight = look.dockHeight;
    SoundOn = storedBool("Sound", "Use", "True");
    GardenOn = storedBool("Misc", "GardenEnabled", "False");
    DockFree = storedBool("Dock", "Free", "True");
    DockActive = storedBool("Dock", "Active", "False");
    ShutDownDelay = look.shutDownDelay;
    ApplyChime(storedBool("Sound", "Chime", "True"));
    NightTime = {storedHour("Misc", "SleepTime", NightHours{}.sleep),
                 storedHour("Misc", "WakeTime", NightHours{}.wake)};
    BuddyWords = look.words;

    frm.lbl_title->resize(frm.lbl_title->width(), frm.height());
    frm.show();

    // The setting is looked at either way, so a stored Flyin that is no Boolean is reported.
    const bool flyinSetting = storedBool("Misc", "Flyin", "True");
    if (flyinSetting && look.fliesIn) {
        FlyIn();
    } else {
        const float left = storedSingle("Form", "Left", "300");
        const float top = storedSingle("Form", "Top", "300");
        checkStoredPlace(left, top);
        frm.moveTwips(left, top, look.widthTwips, look.heightTwips);
        // The buddy stands there while its opening sound plays, rather than an empty (or the
        // previous buddy's) picture for the sound's wait; the rest frame below is then the
        // picture on show already.
        frm.setPicture(inFolder(StandingRestFrame));
        platform::Clock::get().processEvents();
        PlaySound(QStringLiteral("open"), QStringLiteral("None"));
    }
    frm.setPicture(inFolder(StandingRestFrame));
    CarryProgramIcon();
    UpdateIconTray(1);
}

} // namespace

BuddyLook StartBuddy(const QString& module) {
    startBuddyModule(module.toStdString());
    StartTick = platform::Clock::get().tickMs();
    tansy::ClsIniFile reader;
    reader.setFile(platform::inProgramFolder("\\Buddies\\Settings.ini"));

    // Every description value start-up needs, read now so that a bad one fails before the running
    // buddy has changed. An empty value is no 0.
    BuddyLook look;
    look.timeTop = describedValue(reader, "Time", "Top", "a number", CSng);
    look.timeLeft = describedValue(reader, "Time", "Left", "a number", CSng);
    look.dockHeight = describedValue(reader, "Dock", "Height", "a whole number", CLng);
    look.shutDownDelay = describedValue(reader, "Misc", "ShutDownTime", "a whole number", CLng);
    const QString words = description(reader, "Misc", "Words");
    look.words = words.isEmpty() ? QStringList() : words.split(QLatin1Char('|'));
    look.fliesIn = description(reader, "Info", "FlyIn") == QLatin1String("True");
    look.widthTwips = describedValue(reader, "Picture", "Width", "a number", CSng);
    look.heightTwips = describedValue(reader, "Picture", "Height", "a number", CSng);

    // The pictures start-up shows: a module whose pictures do not decode fails here, before the
    // running buddy has changed, rather than in the first blink after it.
    FrameCache& pictures = programFrames();
    pictures.load(inFolder(StandingRestFrame));
    if (look.fliesIn)
        pictures.load(inFolder("\\Buddies\\Images\\Rnd\\Fly.gif"));

    // Sizes and places the buddy's pictures and the desktop have no room for are refused before
    // any window takes them.
    const DescriptionBounds bounds = DescriptionBounds::ofUnpackedBuddy();
    bounds.checkPictureSize(look.widthTwips, look.heightTwips);
    bounds.checkLabelPlace(look.timeLeft, look.timeTop);
    bounds.checkDockHeight(look.dockHeight);
    checkShutDownTime(look.shutDownDelay);
    return look;
}

void Startup(const QString& commandLine) {
    beginStartup(commandLine);
    reportingErrors(QStringLiteral("Startup"), [] {
        const QString stored = setting("File", "EXEname", DefaultBuddy);
        BuddyLook look;
        try {
            look = StartBuddy(stored);
        } catch (...) {
            if (stored != DefaultBuddy)
                fallBackFrom = stored;
            throw;
        }
        showBuddy(stored, look);
    });
}

void StartupWith(const QString& commandLine, const QString& module) {
    beginStartup(commandLine);
    const BuddyLook look = StartBuddy(module);
    saveSetting("File", "EXEname", module);
    reportingErrors(QStringLiteral("Startup"), [&] { showBuddy(module, look); });
}

void FlyIn() {
    PlaySound(QStringLiteral("fly"), QStringLiteral("None"));
    FrmMain& frm = frmMain();
    frm.show();
    tansy::ClsIniFile reader;
    reader.setFile(platform::inProgramFolder("\\Buddies\\Settings.ini"));
    frm.setPicture(inFolder("\\Buddies\\Images\\Rnd\\Fly.gif"));
    const DescriptionBounds bounds = DescriptionBounds::ofUnpackedBuddy();
    for (float x = -1000; x <= 7100; x += 150) {
        // Across the primary monitor, wherever it lies on the desktop.
        const std::vector<QRect> monitors = platform::Desktop::get().monitors();
        const QRect primary = monitors.empty() ? QRect() : monitors.front();
        const double left = primary.x() * double(TwipsPerPixel);
        const double top = (primary.y() + primary.height() / 2.0) * double(TwipsPerPixel);
        const float width = CSng(description(reader, "Picture", "Width"));
        const float height = CSng(description(reader, "Picture", "Height"));
        bounds.checkPictureSize(width, height);
        frm.moveTwips(left + x, top, width, height);
        WaitMs(5);
    }
}

} // namespace mallowkin::MdlMain
