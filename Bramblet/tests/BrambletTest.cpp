// SPDX-License-Identifier: GPL-3.0-or-later
#include "FrmAbout.h"
#include "FrmMain.h"
#include "MdlMain.h"

#include "platform/NativePath.h"
#include "platform/Timer.h"
#include "platform/fake/FakePlatform.h"
#include "platform/tests/CutCaptions.h"
#include "tests/DrawnIcon.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLocale>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>

using namespace bramblet;
using platform::fake::EndedNow;
using platform::fake::FakePlatform;

namespace {

// Every test shares one QApplication, made on the first call and kept for the rest of the process;
// the static argc and argv stay alive as long as it does.
QApplication& app() {
    static int argc = 1;
    static char name[] = "bramblet_tests";
    static char* argv[] = {name, nullptr};
    static QApplication instance(argc, argv);
    return instance;
}

// Picture paths come back from the form as QStrings, so expected paths are turned into QStrings
// under the same program folder before they are compared.
QString inFolder(const char* literal) {
    return QString::fromStdString(platform::inProgramFolder(literal));
}

// The fixture points the program folder at the test art, so pictures and sounds resolve there. It
// counts each popup menu instead of showing one, and it can act while that menu would be open
// through whileMenuOpen.
class Bramblet : public ::testing::Test {
public:
    void SetUp() override {
        app();
        platform::overrideProgramFolder(BRAMBLET_ART_DIR);
        // MdlMain::popupMenu is the hook the program calls to show a menu; replacing it keeps a
        // real, blocking menu from opening during a test.
        MdlMain::popupMenu = [this](QMenu& menu, QPoint) {
            ++menusShown;
            if (whileMenuOpen)
                whileMenuOpen(menu);
        };
    }
    // MdlMain keeps its windows and flags in statics, so each test resets them. The default locale
    // is restored because one test changes it.
    void TearDown() override {
        MdlMain::resetForTests();
        QLocale::setDefault(QLocale::system());
    }

    // Starts the program at `time` of a December day and records every picture shown after.
    void startAt(QTime time) {
        fakes.clock.setNow(QDateTime(QDate(2026, 12, 16), time));
        MdlMain::Startup();
        // The connection is made only after Startup returns, so `shown` holds the pictures shown
        // later; the picture shown at start is checked through picturePath() instead.
        QObject::connect(&form(), &FrmMain::pictureShown,
                         [this](const QString& path) { shown.push_back(path); });
    }
    FrmMain& form() { return MdlMain::frmMain(); }
    FrmAbout& about() { return MdlMain::frmAbout(); }
    // Sounds are counted by their full path under the program folder, for example
    // "/Sounds/chime.wav" for played("chime").
    int played(const char* name) {
        return fakes.sound.starts[platform::inProgramFolder(std::string("/Sounds/") + name + ".wav")];
    }
    bool showedAny(const char* folder) const {
        for (const QString& path : shown) {
            if (path.contains(QLatin1String(folder)))
                return true;
        }
        return false;
    }
    // A right press on the title label is what opens the menu; it goes through the popupMenu hook
    // set in SetUp.
    void rightClick() { form().lbl_title_MouseDown(FrmMain::vbRightButton); }

    // Each test gets its own FakePlatform as a member, so settings, sound counts and the clock
    // start empty for each test.
    FakePlatform fakes;
    std::vector<QString> shown;
    int menusShown = 0;
    std::function<void(QMenu&)> whileMenuOpen;
};

// A second instance ends with status 0 before any window, sound or tray icon appears.
TEST_F(Bramblet, SecondStartEndsAtOnceWithoutAWindow) {
    fakes.process.runningElsewhere = {"Bramblet"};
    EXPECT_THROW(MdlMain::Startup(), EndedNow);
    EXPECT_EQ(fakes.process.ended, 0);
    EXPECT_FALSE(MdlMain::frmMainLoaded());
    EXPECT_TRUE(fakes.sound.commands.empty());
    EXPECT_TRUE(fakes.tray.calls.empty());
}

// When the single-instance lock cannot be taken, its message is shown word for word in one dialog
// and the program ends with status 1.
TEST_F(Bramblet, ALockThatCannotBeTakenIsSaidAndEndsWithStatus1) {
    fakes.process.lockFails["Bramblet"] = "The lock that keeps Bramblet to one instance cannot be taken: "
                                          "/run/x/Bramblet.lock (Read-only file system)";
    EXPECT_THROW(MdlMain::Startup(), EndedNow);
    EXPECT_EQ(fakes.process.ended, 1);
    ASSERT_EQ(fakes.dialogs.shown.size(), 1u);
    EXPECT_EQ(fakes.dialogs.shown[0].text, QString::fromStdString(fakes.process.lockFails["Bramblet"]));
    EXPECT_FALSE(MdlMain::frmMainLoaded());
}

// Positions are stored in twips at 15 per pixel. For example, Left 4530 and Top 1215 open at (302,
// 81), and a drag to (100, 50) saves 1500 and 750. Stored twips that fall between pixels, such as
// 1234 and -77, open at (82, -5) but are saved back unchanged, not as 1230. Text that is not a
// number, or values far off any desktop, fall back to 300 twips, which is 20 pixels.
TEST_F(Bramblet, OpensAtTheSavedPositionAndSavesWhereItIsWhenClosed) {
    struct Case {
        const char* name;
        std::optional<QString> left, top; // stored before the start; none: nothing stored
        QPoint opensAt;                   // pixels
        std::optional<QPoint> movedTo;    // where the user drags it before closing
        QString savedLeft, savedTop;
    };
    const Case cases[] = {
        {"nothing stored: 300 twips", {}, {}, {20, 20}, {}, "300", "300"},
        {"stored position", "4530", "1215", {302, 81}, {}, "4530", "1215"},
        {"between pixels, read back exactly", "1234", "-77", {82, -5}, {}, "1234", "-77"},
        {"not a number: the default", "left", "", {20, 20}, {}, "300", "300"},
        {"beyond any desktop: the default", "1e300", "-4e6", {20, 20}, {}, "300", "300"},
        {"dragged elsewhere", "4530", "1215", {302, 81}, QPoint(100, 50), "1500", "750"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds a new FakePlatform, so no setting, sound count or clock time carries
        // over from the case before.
        FakePlatform fresh;
        if (c.left)
            fresh.settings.write("Bramblet", "Form", "Left", *c.left);
        if (c.top)
            fresh.settings.write("Bramblet", "Form", "Top", *c.top);
        fresh.clock.setNow(QDateTime(QDate(2026, 12, 16), QTime(15, 30)));
        MdlMain::Startup();
        FrmMain& window = MdlMain::frmMain();
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.pos(), c.opensAt);
        EXPECT_EQ(window.size(), QSize(105, 140));
        EXPECT_EQ(window.lbl_title->height(), 140);
        if (c.movedTo) {
            // Events are processed first so the window is on the screen before the move, as it
            // would be for a user's drag.
            fresh.clock.processEvents(); // shown on the screen before anyone can drag it
            window.move(*c.movedTo);
        }

        const auto before = fresh.clock.elapsed();
        // The fake process end throws EndedNow, so closing the window returns to the test by an
        // exception rather than by ending the run.
        EXPECT_THROW(window.close(), EndedNow);
        EXPECT_EQ(fresh.settings.read("Bramblet", "Form", "Left", "?"), c.savedLeft);
        EXPECT_EQ(fresh.settings.read("Bramblet", "Form", "Top", "?"), c.savedTop);
        EXPECT_EQ(fresh.sound.starts[platform::inProgramFolder("/Sounds/close.wav")], 1);
        EXPECT_FALSE(fresh.tray.shown);
        // The clock must run on at least 2000 ms after the close, which shows the goodbye is
        // allowed to play out before the program ends.
        EXPECT_GE(fresh.clock.elapsed() - before, 2000u); // the goodbye plays out
        MdlMain::resetForTests();
    }
}

// The mask leaves out the key-green border at (0, 0) and keeps her body at (52, 90). The window is
// registered as a desktop companion, and the tray tooltip names the version, the time of day and
// the mood.
TEST_F(Bramblet, IsShapedOffTheTaskListAndGreetsWithTheTrayTooltip) {
    startAt(QTime(15, 30));
    const QRegion shape = form().shape();        // what the window was given as its mask
    EXPECT_FALSE(shape.contains(QPoint(0, 0)));  // key green around her
    EXPECT_TRUE(shape.contains(QPoint(52, 90))); // her belly
    EXPECT_EQ(played("open"), 1);
    EXPECT_EQ(fakes.desktop.companions, std::vector<platform::WindowId>{form().winId()});
    EXPECT_TRUE(fakes.tray.shown);
    EXPECT_TRUE(icons::showsDrawnIcon(fakes.tray.shownIcon, QStringLiteral("bramblet")));
    EXPECT_EQ(fakes.tray.tooltip, "Bramblet 1.0.0.0\nBrimTime: Afternoon\nBrimMood: Happy");
}

// Each hour is checked at its last second (hh:59:59), so every range is tested at its end. The
// ranges are 0–6 Night, 7–10 Morning, 11–12 Mid-Day, 13–17 Afternoon, 18–20 Evening and 21–23
// Night.
TEST_F(Bramblet, TimeOfDayWordsFollowTheHourAndNightSleeps) {
    startAt(QTime(12, 30));
    const struct {
        int hour;
        const char* word;
    } cases[] = {{0, "Night"},    {6, "Night"},    {7, "Morning"},    {10, "Morning"},
                 {11, "Mid-Day"}, {12, "Mid-Day"}, {13, "Afternoon"}, {17, "Afternoon"},
                 {18, "Evening"}, {20, "Evening"}, {21, "Night"},     {23, "Night"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hour);
        fakes.clock.setNow(QDateTime(QDate(2026, 12, 16), QTime(c.hour, 59, 59)));
        // GetTime runs the Sleep command whenever it reports Night, so Asleep flips at each night
        // hour. The expectation therefore compares against the value just before each call rather
        // than a fixed value.
        const bool wasAsleep = MdlMain::Asleep;
        EXPECT_EQ(MdlMain::GetTime(), c.word);
        // At night the Sleep command runs and toggles; by day nothing changes.
        EXPECT_EQ(MdlMain::Asleep, QString(c.word) == "Night" ? !wasAsleep : wasAsleep);
    }
    // The tray tip field is padded to a fixed width of 64 characters.
    EXPECT_EQ(MdlMain::trayTipField("Evening", "Happy").size(), 64);
}

// After a start at 23:30, neither 20 s nor a jump to 08:00 the next day followed by a further
// minute wakes her. The timers stay off, so the tooltip still says Night.
TEST_F(Bramblet, StartingAtNightSleepsAndTheMorningDoesNotWakeHer) {
    startAt(QTime(23, 30));
    EXPECT_TRUE(MdlMain::Asleep);
    EXPECT_EQ(form().picturePath(), inFolder("/Images/Rnd/Sleep.gif"));
    EXPECT_EQ(played("sleep"), 1);
    EXPECT_EQ(about().mnuSleep->text(), "Wakeup");
    EXPECT_EQ(fakes.tray.tooltip, "Bramblet 1.0.0.0\nBrimTime: Night\nBrimMood: Happy");

    fakes.clock.advance(20000);
    fakes.clock.setNow(QDateTime(QDate(2026, 12, 17), QTime(8, 0)));
    fakes.clock.advance(60000);
    EXPECT_TRUE(MdlMain::Asleep);
    EXPECT_TRUE(shown.empty());                        // no blink, no breath, no chime
    EXPECT_TRUE(fakes.tray.tooltip.contains("Night")); // not refreshed while asleep
}

// A wake-up switches the timers on, and the tooltip timer falls due 9 s later. Because it is still
// night then, GetTime runs Sleep again: at 11 s she is asleep, the sleep picture has been shown
// and the sleep sound has played a second time.
TEST_F(Bramblet, WakeupAtNightLastsUntilTheNextTooltipRefresh) {
    startAt(QTime(23, 30));
    about().mnuSleep->trigger();
    EXPECT_FALSE(MdlMain::Asleep);
    EXPECT_EQ(about().mnuSleep->text(), "Sleep");
    EXPECT_EQ(form().picturePath(), inFolder("/Images/Blink/0.gif"));

    fakes.clock.advance(8000);
    EXPECT_FALSE(MdlMain::Asleep);
    shown.clear();
    // The tooltip timer falls due 9 s after the wake-up, inside a breath that goes on after it.
    fakes.clock.advance(3000);
    EXPECT_TRUE(MdlMain::Asleep);
    EXPECT_EQ(about().mnuSleep->text(), "Wakeup");
    EXPECT_TRUE(showedAny("/Rnd/Sleep.gif"));
    EXPECT_EQ(played("sleep"), 2);
}

// The chime timer ticks every 2 s at the odd seconds after the start. The tick at 14:00:01 shows
// the window again after the hide, with the clock picture, the hour label and one chime. The tick
// at :03 changes nothing, and the tick at :05 returns to the rest blink frame and clears Chimed.
TEST_F(Bramblet, ChimesOncePerHourAndReturnsToRest) {
    startAt(QTime(13, 59, 57)); // the chime timer ticks at :59, 14:00:01, :03, :05
    form().hide();
    fakes.clock.advance(4000);
    EXPECT_EQ(fakes.clock.now().time(), QTime(14, 0, 1));
    EXPECT_TRUE(form().isVisible());
    EXPECT_EQ(form().picturePath(), inFolder("/Images/Rnd/Time.gif"));
    EXPECT_TRUE(form().LblTime->isVisible());
    EXPECT_EQ(played("chime"), 1);

    shown.clear();
    fakes.clock.advance(2000); // 14:00:03
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(form().LblTime->isVisible());
    EXPECT_EQ(played("chime"), 1);

    fakes.clock.advance(2000); // 14:00:05
    EXPECT_EQ(form().picturePath(), inFolder("/Images/Blink/0.gif"));
    EXPECT_FALSE(form().LblTime->isVisible());
    EXPECT_FALSE(form().Chimed);

    fakes.clock.advance(60000); // the rest of the minute: no second chime
    EXPECT_EQ(played("chime"), 1);
}

// The label is made from the hour and a fixed AM or PM. For example, 14:00 reads "02 PM" even
// under de_DE, whose own time text is "14:00:01", and 12:00 reads "12 PM".
TEST_F(Bramblet, TheHourLabelShowsTheDayHalfInEveryLocale) {
    // de_DE writes the time on a 24-hour clock ("14:00:01"), C has no day half of its own: the
    // label still reads the hour and the day half, never a piece of the time text.
    const struct {
        const char* locale;
        QTime hour;
        const char* label;
    } cases[] = {
        {"en_US", QTime(14, 0), "02 PM"}, {"de_DE", QTime(14, 0), "02 PM"}, {"C", QTime(14, 0), "02 PM"},
        {"en_US", QTime(9, 0), "09 AM"},  {"de_DE", QTime(9, 0), "09 AM"},  {"C", QTime(12, 0), "12 PM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.hour.toString().toStdString());
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        // A start 3 s before the hour, followed by 4 s, brings the chime timer's tick to 1 s past
        // the hour.
        startAt(c.hour.addSecs(-3)); // the chime timer ticks 1 s after the full hour
        fakes.clock.advance(4000);
        EXPECT_TRUE(form().LblTime->isVisible());
        EXPECT_EQ(form().LblTime->text(), c.label);
        MdlMain::resetForTests();
    }
}

// At 13:59:58.5 the menu opens for 5 s and stops the chime timer; it comes back at 14:00:03.5.
// With ticks 2 s apart, no tick then lands in 14:00:00 to 14:00:04, so this hour passes with no
// chime.
TEST_F(Bramblet, AnHourWithoutATickInItsFirstFourSecondsPassesWithoutAChime) {
    startAt(QTime(13, 59, 57));
    fakes.clock.advance(1500); // 13:59:58.5
    // The menu stays open over the full hour, and the chime timer with it stops.
    whileMenuOpen = [this](QMenu&) { fakes.clock.advance(5000); };
    rightClick();
    fakes.clock.advance(60000);
    EXPECT_EQ(played("chime"), 0);
    EXPECT_FALSE(showedAny("/Rnd/Time.gif"));
}

// The stored position is far off the screen, so the float must move from there without being
// pulled back onto the desktop.
TEST_F(Bramblet, FloatsOnEveryOtherTickWithinTwentyFiveTwipsAndWithoutBounds) {
    fakes.settings.write("Bramblet", "Form", "Left", "-30000"); // far off the screen
    fakes.settings.write("Bramblet", "Form", "Top", "100000");
    startAt(QTime(12, 30));
    about().mnuFloat->trigger();
    EXPECT_EQ(about().mnuFloat->text(), "On");
    EXPECT_TRUE(about().mnuFloat->isChecked());

    // Each move draws dy, then dx: floor(u * 50 - 25).
    fakes.random.script({0.0, 0.99999, 0.3, 0.7});
    // The float moves on every other 1 s tick. From u = 0.0 and 0.99999, dy = -25 and dx = 24,
    // which gives (-29976, 99975); the next tick does not move. From u = 0.3 and 0.7, dy = -10 and
    // dx = 10, which gives (-29966, 99965).
    const struct {
        double left, top;
    } expected[] = {{-29976, 99975}, {-29976, 99975}, {-29966, 99965}, {-29966, 99965}};
    const int reseeds = fakes.random.reseeds();
    for (const auto& e : expected) {
        fakes.clock.advance(1000);
        EXPECT_EQ(form().leftTwips(), e.left);
        EXPECT_EQ(form().topTwips(), e.top);
    }
    // The random source is reseeded once per float tick, four times over the four ticks, whether
    // or not that tick moves her.
    EXPECT_EQ(fakes.random.reseeds() - reseeds, 4);

    about().mnuFloat->trigger();
    EXPECT_EQ(about().mnuFloat->text(), "Off");
    EXPECT_FALSE(about().mnuFloat->isChecked());
    // With the float off, the values scripted here would move her if any were drawn, so an
    // unchanged Left shows that nothing moved.
    fakes.random.script({0.0, 0.0});
    fakes.clock.advance(3000);
    EXPECT_EQ(form().leftTwips(), -29966);
}

// Within 2 s of being minimized, the window is restored at the same position and the chibi sound
// plays once.
TEST_F(Bramblet, MinimizedComesBackWithAChibiWhereItWas) {
    startAt(QTime(12, 30));
    const QPoint where = form().pos();
    form().showMinimized();
    ASSERT_TRUE(form().isMinimized());
    fakes.clock.advance(2000);
    EXPECT_FALSE(form().isMinimized());
    EXPECT_TRUE(form().isVisible());
    EXPECT_EQ(form().pos(), where);
    EXPECT_EQ(played("chibi"), 1);
}

// Blinking runs from the start, but breathing begins only once the timers are switched on. A left
// press does that, and so does a Sleep followed by a Wakeup; after that, 6.7 s is enough for one
// full breath of frames 0 to 4.
TEST_F(Bramblet, BlinksFromTheStartButBreathesOnlyAfterTheTimersAreSwitchedOn) {
    const struct {
        const char* name;
        std::function<void(Bramblet&)> switchOn;
    } cases[] = {
        {"a press on her", [](Bramblet& t) { t.form().lbl_title_MouseDown(FrmMain::vbLeftButton); }},
        {"a wake-up",
         [](Bramblet& t) {
             t.about().mnuSleep->trigger();
             t.about().mnuSleep->trigger();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shown.clear();
        startAt(QTime(12, 30));
        fakes.clock.advance(15000);
        EXPECT_TRUE(showedAny("/Blink/"));
        EXPECT_FALSE(showedAny("/Breathe/"));

        c.switchOn(*this);
        shown.clear();
        fakes.clock.advance(4200 + 2500);
        const std::vector<QString> breath = {
            inFolder("/Images/Breathe/0.gif"), inFolder("/Images/Breathe/1.gif"),
            inFolder("/Images/Breathe/2.gif"), inFolder("/Images/Breathe/3.gif"),
            inFolder("/Images/Breathe/4.gif")};
        std::vector<QString> breaths;
        for (const QString& path : shown) {
            if (path.contains("/Breathe/"))
                breaths.push_back(path);
        }
        EXPECT_EQ(breaths, breath);
        MdlMain::resetForTests();
    }
}

// The first blink ends at 7.6 s, so the manual Blink() here does not overlap it. Its ten frames
// run forward and back over 500 ms of fake time.
TEST_F(Bramblet, ABlinkShowsTenFramesBlockingBetweenThem) {
    startAt(QTime(12, 30));
    fakes.clock.advance(7600); // past the first blink, which ends at 7.6 s
    int ticks = 0;
    platform::Timer other(100, true, "0");
    other.onTimer([&] { ++ticks; });
    shown.clear();
    const auto before = fakes.clock.elapsed();
    form().Blink();
    std::vector<QString> expected;
    for (int n : {0, 1, 2, 3, 4, 4, 3, 2, 1, 0})
        expected.push_back(inFolder(("/Images/Blink/" + std::to_string(n) + ".gif").c_str()));
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(fakes.clock.elapsed() - before, 500u);
    // Blocked between frames: a 100 ms timer gets one late tick per pause that it fell due in.
    EXPECT_EQ(ticks, 5);
}

// With the random value 0.7, the right-click sound is brim3. While awake, the timers are back on
// after the menu. While asleep, a right-click plays no sound and leaves every timer off for the
// next 20 s.
TEST_F(Bramblet, RightClickPlaysAClickAndReopensTheTimersOnlyWhileAwake) {
    startAt(QTime(12, 30));
    fakes.random.script({0.7});
    rightClick();
    EXPECT_EQ(menusShown, 1);
    EXPECT_EQ(played("brim3"), 1);
    EXPECT_TRUE(form().Tmr_Blink.enabled());

    about().mnuSleep->trigger();
    ASSERT_TRUE(MdlMain::Asleep);
    const auto soundsBefore = fakes.sound.commands.size();
    shown.clear();
    rightClick();
    EXPECT_EQ(menusShown, 2);
    EXPECT_EQ(fakes.sound.commands.size(), soundsBefore); // no click sound
    fakes.clock.advance(20000);
    EXPECT_TRUE(shown.empty()); // the timers stayed off
}

// Only two left tray presses 200 ms apart bring the hidden window back. A single left press, two
// right presses, and two left presses 400 ms apart all leave it hidden; no tray menu ever opens.
TEST_F(Bramblet, HiddenComesBackOnATrayDoubleClickOnly) {
    startAt(QTime(12, 30));
    about().mnuHide->trigger();
    EXPECT_FALSE(form().isVisible());
    // The first wait keeps each pair of presses apart from the pair before, so that no two pairs
    // combine into a double-click.
    const auto pressTwice = [this](platform::TrayButton button, std::uint32_t apartMs) {
        fakes.clock.advance(1000); // well apart from the presses before
        fakes.tray.press(button);
        fakes.clock.advance(apartMs);
        fakes.tray.press(button);
    };
    fakes.clock.advance(1000);
    fakes.tray.press(platform::TrayButton::Left);
    pressTwice(platform::TrayButton::Right, 100);
    pressTwice(platform::TrayButton::Left, 400); // slower than the double-click time
    EXPECT_FALSE(form().isVisible());
    EXPECT_EQ(menusShown, 0); // no tray menu
    pressTwice(platform::TrayButton::Left, 200);
    EXPECT_TRUE(form().isVisible());
}

// The autostart entry holds the program's full path under the art folder. The Run item is a
// command, not a checkable toggle.
TEST_F(Bramblet, RunAtStartupWritesTheProgramsAutostartEntry) {
    startAt(QTime(12, 30));
    about().mnuRun->trigger();
    EXPECT_EQ(fakes.startup.read("Bramblet"), MdlMain::programPath());
    EXPECT_TRUE(MdlMain::programPath().startsWith(QStringLiteral(BRAMBLET_ART_DIR) + "/"));
    EXPECT_FALSE(about().mnuRun->isCheckable());
}

// Chime starts On, and each trigger switches both its caption and Tmr_Chime. The cursor-game item
// is disabled. OK unloads the About window rather than only hiding it.
TEST_F(Bramblet, MenuTogglesChimeAndTheAboutWindowUnloadsOnOk) {
    startAt(QTime(12, 30));
    EXPECT_EQ(about().mnuChime->text(), "On");
    EXPECT_TRUE(about().mnuChime->isChecked());
    about().mnuChime->trigger();
    EXPECT_EQ(about().mnuChime->text(), "Off");
    EXPECT_FALSE(form().Tmr_Chime.enabled());
    about().mnuChime->trigger();
    EXPECT_TRUE(form().Tmr_Chime.enabled());
    EXPECT_FALSE(about().mnuCursorGame->isEnabled());

    about().mnuAbout->trigger();
    EXPECT_TRUE(about().isVisible());
    EXPECT_EQ(about().windowTitle(), "About Bramblet");
    EXPECT_TRUE(about().lblThanks->text().startsWith("Thanks to:\n"));
    EXPECT_TRUE(about().lblThanks->text().endsWith("For your support and helping me learn all I know."));
    about().cmdOK->click();
    EXPECT_FALSE(MdlMain::frmAboutLoaded());
}

// Float on, chime off and asleep are set, and then the About window, which carries the menu, is
// unloaded. When about() brings the window back, its items must show those states and switch from
// them.
TEST_F(Bramblet, TheMenuShowsWhatIsOnAfterTheAboutWindowClosed) {
    startAt(QTime(12, 30));
    about().mnuFloat->trigger();
    about().mnuChime->trigger();
    about().mnuSleep->trigger();
    ASSERT_TRUE(MdlMain::Asleep);
    about().mnuAbout->trigger();
    about().cmdOK->click();
    ASSERT_FALSE(MdlMain::frmAboutLoaded());

    // The menu comes back with the window that carries it.
    EXPECT_EQ(about().mnuFloat->text(), "On");
    EXPECT_TRUE(about().mnuFloat->isChecked());
    EXPECT_EQ(about().mnuChime->text(), "Off");
    EXPECT_FALSE(about().mnuChime->isChecked());
    EXPECT_EQ(about().mnuSleep->text(), "Wakeup");
    EXPECT_TRUE(form().Tmr_Float.enabled());

    // Each item still switches from where it stands.
    about().mnuSleep->trigger();
    EXPECT_FALSE(MdlMain::Asleep);
    about().mnuFloat->trigger();
    EXPECT_FALSE(form().Tmr_Float.enabled());
    about().mnuChime->trigger();
    EXPECT_TRUE(form().Tmr_Chime.enabled());
    EXPECT_EQ(about().mnuChime->text(), "On");
}

// Switching the chime off while the menu is open must survive the menu's closing, which turns the
// other timers back on. A wake-up after that must not turn the chime back on either, so no chime
// sounds past 14:00:00.
TEST_F(Bramblet, ChimeSwitchedOffFromTheMenuStaysOffWhenTheMenuCloses) {
    startAt(QTime(13, 59, 50));
    whileMenuOpen = [this](QMenu&) { about().mnuChime->trigger(); };
    rightClick(); // the timers come back on after the menu, the chime with them no more
    EXPECT_FALSE(form().Tmr_Chime.enabled());
    EXPECT_TRUE(form().Tmr_Blink.enabled());
    whileMenuOpen = nullptr;
    about().mnuSleep->trigger();
    about().mnuSleep->trigger(); // a wake-up switches the timers on too
    fakes.clock.advance(20000);  // past 14:00:00
    EXPECT_EQ(played("chime"), 0);
    EXPECT_FALSE(showedAny("/Rnd/Time.gif"));
}

// cutCaptions reports each caption that does not fit in its control. Every edge pixel of the
// 100×100 picture must have a gray of at least 250, which shows that no part of her touches the
// border.
TEST_F(Bramblet, TheAboutWindowShowsHerWholeAndEveryLineUncut) {
    startAt(QTime(12, 30));
    about().mnuAbout->trigger();
    for (const std::string& fault : testsupport::cutCaptions(&about()))
        ADD_FAILURE() << fault;
    // All of her: the picture's edges are (nearly) the window's white, nowhere a piece of her.
    const QImage picture = about().Image1->pixmap().toImage();
    ASSERT_EQ(picture.size(), QSize(100, 100));
    for (int i = 0; i < picture.width(); ++i) {
        for (QPoint edge :
             {QPoint(i, 0), QPoint(i, picture.height() - 1), QPoint(0, i), QPoint(picture.width() - 1, i)})
            ASSERT_GE(qGray(picture.pixel(edge)), 250) << edge.x() << "," << edge.y();
    }
}

// Both the Close menu item and a system end request (log-out) save the twip position that was set,
// such as 4500 and 3000, and end with status 0.
TEST_F(Bramblet, MenuCloseAndTheSystemsEndRequestSaveAndEnd) {
    const struct {
        const char* name;
        std::function<void(Bramblet&)> close;
    } cases[] = {
        {"Close in the menu", [](Bramblet& t) { t.about().mnuClose->trigger(); }},
        {"end request (log-out)", [](Bramblet& t) { t.fakes.process.endRequest(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // ended is set to -1 before each case, so a 0 afterwards can only come from this case's
        // end.
        fakes.process.ended = -1;
        startAt(QTime(12, 30));
        form().moveTwips(4500, 3000);
        EXPECT_THROW(c.close(*this), EndedNow);
        EXPECT_EQ(fakes.settings.read("Bramblet", "Form", "Left", "?"), "4500");
        EXPECT_EQ(fakes.settings.read("Bramblet", "Form", "Top", "?"), "3000");
        EXPECT_EQ(fakes.process.ended, 0);
        MdlMain::resetForTests();
    }
}

} // namespace
