#include "MdlMain.h"
#include "MdlMainInternal.h"

#include "Conversions.h"
#include "DescriptionBounds.h"
#include "FrmMain.h"
#include "KeyColourShape.h"

#include "ClsIniFile.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/NativePath.h"
#include "platform/Process.h"
#include "platform/SettingsStore.h"
#include "platform/TrayIcon.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace mallowkin::MdlMain {

namespace internal {

bool fallBackToDefaultBuddy = false;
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

QString numberText(double value) {
    return QString::number(value, 'g', 15);
}

} // namespace internal

namespace {

FrmMain* loadedFrmMain = nullptr;

} // namespace

QIcon ProgramIcon() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0x7a, 0x4e, 0xa8));
    painter.setPen(QPen(QColor(0x3b, 0x22, 0x55), 2));
    painter.drawEllipse(3, 3, 26, 26);
    painter.setBrush(Qt::white);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(9, 10, 6, 7);
    painter.drawEllipse(17, 10, 6, 7);
    painter.setBrush(Qt::black);
    painter.drawEllipse(11, 12, 3, 4);
    painter.drawEllipse(19, 12, 3, 4);
    return QIcon(pixmap);
}

FrmMain& frmMain() {
    if (!loadedFrmMain) {
        loadedFrmMain = new FrmMain();
        // The buddy's window and every other one, message boxes included, carry it.
        const QIcon icon = ProgramIcon();
        loadedFrmMain->setWindowIcon(icon);
        QGuiApplication::setWindowIcon(icon);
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
    Animating = false;
    ShuttingDown = false;
    internal::fallBackToDefaultBuddy = false;
    internal::reportShowing = false;
    internal::unpackAhead.reset();
    showContextMenu = nullptr;
    unloadFrmAbout = unloadFrmMenu = unloadFrmSelect = unloadFrmSettings = nullptr;
}

} // namespace mallowkin::MdlMain

namespace mallowkin::MdlMain {

using namespace internal;

namespace {

QString description(const tansy::ClsIniFile& reader, const char* section, const char* key) {
    return QString::fromStdString(tansy::toText(reader.GetValue(section, key)));
}

// The steps before the buddy: the single instance, the end request, the command-line words.
void beginStartup(const QString& commandLine) {
    platform::Process& process = platform::Process::get();
    // Another instance ends this one quietly. A lock that cannot be taken at all is reported,
    // and the report ends the program with status 1: run on without it, a second start would
    // put a second buddy on the same settings, unnoticed.
    bool anotherRuns = false;
    reportingErrors(QStringLiteral("Startup"),
                    [&] { anotherRuns = !process.lockSingleInstance(AppName.toStdString()); });
    if (anotherRuns)
        process.endNow(0);
    // Log-out and Ctrl+C close the buddy window, so that its position is saved.
    process.onEndRequest([] {
        if (ShuttingDown)
            return;
        if (frmMainLoaded())
            frmMain().Form_Unload();
        platform::Process::get().endNow(0);
    });

    DebugMode = commandLine.contains(QLatin1String("debug"));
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

    ApplyFloat(CBool(setting("Misc", "Float", "False")));
    WindowMonOn = CBool(setting("Misc", "WindowMon", "False"));
    DockHeight = look.dockHeight;
    SoundOn = CBool(setting("Sound", "Use", "True"));
    GardenOn = CBool(setting("Misc", "GardenEnabled", "False"));
    DockFree = CBool(setting("Dock", "Free", "True"));
    DockActive = CBool(setting("Dock", "Active", "False"));
    ShutDownDelay = look.shutDownDelay;
    ApplyChime(CBool(setting("Sound", "Chime", "True")));
    BuddyWords = look.words;

    frm.lbl_title->resize(frm.lbl_title->width(), frm.height());
    frm.show();

    // The setting is looked at either way, so a stored Flyin that is no Boolean is reported.
    const bool flyinSetting = CBool(setting("Misc", "Flyin", "True"));
    if (flyinSetting && look.fliesIn) {
        FlyIn();
    } else {
        const float left = CSng(setting("Form", "Left", "300"));
        const float top = CSng(setting("Form", "Top", "300"));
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
    look.timeTop = CSng(description(reader, "Time", "Top"));
    look.timeLeft = CSng(description(reader, "Time", "Left"));
    look.dockHeight = CLng(description(reader, "Dock", "Height"));
    look.shutDownDelay = CLng(description(reader, "Misc", "ShutDownTime"));
    const QString words = description(reader, "Misc", "Words");
    look.words = words.isEmpty() ? QStringList() : words.split(QLatin1Char('|'));
    look.fliesIn = description(reader, "Info", "FlyIn") == QLatin1String("True");
    look.widthTwips = CSng(description(reader, "Picture", "Width"));
    look.heightTwips = CSng(description(reader, "Picture", "Height"));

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
            fallBackToDefaultBuddy = stored != DefaultBuddy;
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

namespace mallowkin::MdlMain {

using namespace internal;

void ShutdownBuddy() {
    ShuttingDown = true;
    Active(1);
    platform::Clock::get().processEvents();
    FrmMain& frm = frmMain();
    saveSetting("Form", "Top", numberText(frm.topTwips()));
    saveSetting("Form", "Left", numberText(frm.leftTwips()));
    saveSetting("Dock", "Free", boolText(DockFree));
    saveSetting("Dock", "Active", boolText(DockActive));
    saveSetting("Sound", "Use", boolText(SoundOn));
    PlaySound(QStringLiteral("close"), QStringLiteral("None"));
    platform::TrayIcon::get().remove();
    WaitMs(ShutDownDelay);
    // The buddy window is inside its own close here; hiding it is its unload, the end follows.
    frm.hide();
    for (const auto* unload : {&unloadFrmAbout, &unloadFrmMenu, &unloadFrmSelect, &unloadFrmSettings}) {
        if (*unload)
            (*unload)();
    }
    platform::Process::get().endNow(0);
    std::abort(); // not reached: the end does not come back
}

} // namespace mallowkin::MdlMain
