// SPDX-License-Identifier: GPL-3.0-or-later
#include "BehaviourSupport.h"

using namespace mallowkin;

namespace {

// Fixes the date so that only the time of day changes between cases.
QDateTime at(int h, int m, int s) {
    return QDateTime(QDate(2026, 12, 16), QTime(h, m, s));
}

struct ChimeRun {
    Runtime rt;
    FrmMain* frm = nullptr;
    std::string chime, sleep;

    // Started and settled, with the chime timer's next tick exactly 2 s after `when`.
    explicit ChimeRun(const QDateTime& when) {
        EXPECT_FALSE(rt.startup());
        frm = &MdlMain::frmMain();
        rt.fakes.clock.setNow(when);
        // Turning the timer off and on again after moving the clock restarts its interval from the
        // new time.
        frm->Tmr_Chime.setEnabled(false);
        frm->Tmr_Chime.setEnabled(true);
        chime = rt.path("Buddies/Sounds/chime.wav");
        sleep = rt.path("Buddies/Sounds/sleep.wav");
    }
    int chimes() { return rt.fakes.sound.starts[chime]; }
    bool taggedOn() {
        // These three timers stand for the group that is switched off while the hour shows and on
        // again afterwards.
        return frm->Tmr_WindowDock.enabled() && frm->Tmr_Blink.enabled() && frm->Tmr_Breathe.enabled();
    }
};

} // namespace

TEST(HourlyChime, ShowsTheHourForTenSecondsChimingOnEveryTickThenTheIdleTickEndsIt) {
    ChimeRun run(at(14, 59, 58));
    FrmMain& frm = *run.frm;
    // The hour display must show the window again, even after a user hid it.
    frm.hide(); // hidden by a double click: the hour shows it again
    run.rt.fakes.clock.advance(2000);
    ASSERT_EQ(run.rt.fakes.clock.now().toString("hh:mm:ss"), "15:00:00") << "plus the chime's 200 ms";
    EXPECT_EQ(shownPicture(run.rt), "Rnd/Time.gif");
    EXPECT_EQ(frm.LblTime->text(), "03 PM");
    EXPECT_TRUE(frm.LblTime->isVisibleTo(&frm));
    EXPECT_TRUE(frm.isVisible());
    EXPECT_EQ(run.chimes(), 1);
    // While the hour shows, the blink, breathe and dock timers are off, so nothing replaces the
    // clock picture.
    EXPECT_FALSE(frm.Tmr_Blink.enabled() || frm.Tmr_Breathe.enabled() || frm.Tmr_WindowDock.enabled());
    EXPECT_TRUE(frm.Tmr_Chime.enabled());

    // 15:00:02 to 15:00:08: the display again at each tick, the chime restarted each time.
    for (int tick = 2; tick <= 4; ++tick) {
        run.rt.fakes.clock.advance(2000);
        EXPECT_EQ(run.chimes(), tick);
        EXPECT_EQ(shownPicture(run.rt), "Rnd/Time.gif");
    }
    run.rt.fakes.clock.advance(2000);
    EXPECT_EQ(run.chimes(), 5);
    EXPECT_TRUE(frm.LblTime->isVisibleTo(&frm));

    // 15:00:10: the idle tick switches the timers back on, shows the standing rest frame.
    MdlMain::DockFree = false;
    run.rt.fakes.clock.advance(2000);
    // At 15:00:10 no sixth chime sounds; the five chimes covered ten seconds at 2 s each.
    EXPECT_EQ(run.chimes(), 5);
    EXPECT_FALSE(frm.LblTime->isVisibleTo(&frm));
    EXPECT_EQ(shownPicture(run.rt), "Normal/Blink/0.gif") << "standing, also when docked";
    EXPECT_TRUE(run.taggedOn());
    EXPECT_FALSE(MdlMain::Asleep);
}

TEST(HourlyChime, SleepsAtNineWithinOneRndTickWakesAtSevenAndNeverChimesAsleep) {
    ChimeRun run(at(20, 59, 58));
    FrmMain& frm = *run.frm;
    // From 20:59:58, the chime at 21:00 sounds first; the Rnd tick reached within 9 s then finds
    // the night.
    run.rt.fakes.clock.advance(9000);
    EXPECT_TRUE(MdlMain::Asleep) << "the Rnd tick at or after 21:00";
    EXPECT_EQ(shownPicture(run.rt), "Rnd/Sleep.gif");
    EXPECT_EQ(run.rt.fakes.sound.starts[run.sleep], 1);
    EXPECT_FALSE(frm.Tmr_Chime.enabled() || frm.Tmr_Blink.enabled() || frm.Tmr_WindowDock.enabled());
    // Only the Rnd and error timers keep running while asleep.
    EXPECT_TRUE(frm.Tmr_Rnd.enabled() && frm.Tmr_Error.enabled());
    EXPECT_TRUE(run.rt.fakes.tray.tooltip.endsWith("BuddyTime: Night"));

    // 21:00 itself is still shown: awake until the Rnd tick.
    const int evening = run.chimes();
    EXPECT_GE(evening, 1);

    // No hour is shown through the night, and the buddy does not wake before 07:00.
    run.rt.fakes.clock.setNow(at(21, 59, 50));
    run.rt.fakes.clock.advance(30000);
    run.rt.fakes.clock.setNow(at(6, 59, 40));
    run.rt.fakes.clock.advance(20000);
    ASSERT_EQ(run.rt.fakes.clock.now().time(), QTime(7, 0, 0));
    EXPECT_EQ(run.chimes(), evening);
    EXPECT_TRUE(MdlMain::Asleep);
    EXPECT_EQ(shownPicture(run.rt), "Rnd/Sleep.gif");
    EXPECT_EQ(run.rt.fakes.sound.starts[run.sleep], 1) << "asleep once, not again at every tick";

    // The first Rnd tick at or after 07:00 wakes the buddy and shows the 07:00 hour.
    run.rt.fakes.clock.advance(9000);
    EXPECT_FALSE(MdlMain::Asleep);
    EXPECT_TRUE(frm.Tmr_Chime.enabled());
    EXPECT_GT(run.chimes(), evening) << "awake for 07:00";
    // 9 s plus 4 s is 13 s after 07:00, past the ten seconds of the hour display, so the tagged
    // timers are back.
    run.rt.fakes.clock.advance(4000);
    EXPECT_TRUE(run.taggedOn()) << "after the hour";
    EXPECT_TRUE(run.rt.fakes.tray.tooltip.endsWith("BuddyTime: Morning"));
}

TEST(HourlyChime, ChimeSettingOffStaysQuietOnlyUntilTheNextEnableTimers) {
    ChimeRun run(at(14, 59, 58));
    FrmMain& frm = *run.frm;
    // ApplyChime(false) both stores False and stops the chime before the hour at 15:00.
    MdlMain::ApplyChime(false);
    EXPECT_EQ(run.rt.setting("Sound", "Chime"), "False");
    run.rt.fakes.clock.advance(4000);
    EXPECT_EQ(run.chimes(), 0);
    EXPECT_NE(shownPicture(run.rt), "Rnd/Time.gif");

    // A right click on the buddy ends with the tagged timers on again, the chime among them.
    run.rt.fakes.clock.setNow(at(15, 59, 50));
    // A right click ends with the tagged timers enabled, which brings the chime back despite the
    // stored False.
    frm.lbl_title_MouseDown(FrmMain::vbRightButton);
    EXPECT_TRUE(frm.Tmr_Chime.enabled());
    // 12 s from 15:59:50 crosses 16:00, so the hour is shown and chimes.
    run.rt.fakes.clock.advance(12000);
    EXPECT_GE(run.chimes(), 1);
    EXPECT_EQ(frm.LblTime->text(), "04 PM");
}

TEST(HourlyChime, AMissingClockPictureLeavesThePictureAndStillChimes) {
    ChimeRun run(at(8, 59, 58));
    // The clock picture is removed; the hour must still be shown as text and chimed.
    std::filesystem::remove(run.rt.path("Buddies/Images/Rnd/Time.gif"));
    const QString before = shownPicture(run.rt);
    run.rt.fakes.clock.advance(2000);
    EXPECT_EQ(shownPicture(run.rt), before);
    EXPECT_EQ(run.frm->LblTime->text(), "09 AM");
    EXPECT_EQ(run.chimes(), 1);
    // An ended value of -1 means the missing picture did not end the program.
    EXPECT_EQ(run.rt.fakes.process.ended, -1);
}

TEST(HourlyChime, TheStoredNightDecidesWhenTheBuddySleeps) {
    // Each case: the stored labels, then the hours at which a started buddy is looked at after
    // one Rnd tick, and whether it sleeps then.
    struct Case {
        const char* sleep;
        const char* wake;
        int hour;
        bool asleep;
    } cases[] = {
        {"", "", 20, false},
        {"", "", 21, true},
        {"", "", 6, true},
        {"", "", 7, false},
        {"11 PM", "06 AM", 21, false},
        {"11 PM", "06 AM", 23, true},
        {"11 PM", "06 AM", 5, true},
        {"11 PM", "06 AM", 6, false},
        {"01 PM", "03 PM", 13, true},
        {"01 PM", "03 PM", 15, false},
        {"01 PM", "03 PM", 2, false},
        {"12 AM", "", 23, false},
        {"12 AM", "", 0, true},
        {"", "12 PM", 11, true},
        {"", "12 PM", 12, false},
        {"10 PM", "10 PM", 23, false},
    };
    for (const auto& c : cases) {
        Runtime rt;
        rt.store("Misc", "SleepTime", c.sleep);
        rt.store("Misc", "WakeTime", c.wake);
        // Half past the hour keeps the chime's own hour display away from the check.
        rt.fakes.clock.setNow(at(c.hour, 30, 0));
        ASSERT_FALSE(rt.startup());
        rt.fakes.clock.advance(9000);
        EXPECT_EQ(MdlMain::Asleep, c.asleep) << c.sleep << " to " << c.wake << " at " << c.hour << ":30";
        EXPECT_EQ(shownPicture(rt) == "Rnd/Sleep.gif", c.asleep) << c.sleep << " to " << c.wake;
    }
}

TEST(HourlyChime, AStoredHourThatIsNoLabelIsReportedByNameAndThatEndAloneFallsBack) {
    struct Case {
        const char* key;
        const char* other; // the other end of the night, stored as a good label
        const char* otherLabel;
        const char* usedInstead;
        // Each case stores "9 pm" under one key and a good label under the other. The bad end
        // falls back to the default 09 PM or 07 AM, while the good end is kept.
        NightHours night;
    } cases[] = {
        {"SleepTime", "WakeTime", "10 AM", "09 PM", {21, 10}},
        {"WakeTime", "SleepTime", "11 PM", "07 AM", {23, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Runtime rt;
        rt.store("Misc", c.key, "9 pm");
        rt.store("Misc", c.other, c.otherLabel);
        // Sound Use False shows that the keys after the bad one are still read.
        rt.store("Sound", "Use", "False");
        ASSERT_FALSE(rt.startup()) << "the start goes on";
        EXPECT_EQ(rt.fakes.process.ended, -1);
        ASSERT_EQ(rt.fakes.dialogs.shown.size(), 1u);
        // The message names the key, the settings file and the label used instead.
        EXPECT_EQ(rt.fakes.dialogs.shown[0].text,
                  QStringLiteral("The setting [Misc] %1 in '%2' holds \"9 pm\", which is no hour such as "
                                 "\"09 PM\": %3 is used instead.")
                      .arg(QLatin1String(c.key), rt.fakes.settings.fileOf("Mallowkin"),
                           QLatin1String(c.usedInstead)));
        EXPECT_EQ(MdlMain::NightTime.sleep, c.night.sleep);
        EXPECT_EQ(MdlMain::NightTime.wake, c.night.wake);
        EXPECT_FALSE(MdlMain::SoundOn) << "the rest of the file is read as stored";
        // The bad text stays in the store untouched, so the user can still see and correct it.
        EXPECT_EQ(rt.setting("Misc", c.key), "9 pm") << "left for the user to mend";
        EXPECT_EQ(rt.setting("Misc", c.other), c.otherLabel);
    }
}
