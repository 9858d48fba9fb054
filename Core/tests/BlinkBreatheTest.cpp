// SPDX-License-Identifier: GPL-3.0-or-later
#include "BehaviourSupport.h"

using namespace mallowkin;

namespace {

// Builds the expected readings in the order given, each number becoming "<set>/<n>.gif", so
// "Normal/Blink" with {0, 1} gives "Normal/Blink/0.gif" then "Normal/Blink/1.gif".
QStringList frames(const QString& set, std::initializer_list<int> numbers) {
    QStringList out;
    for (int n : numbers)
        out << set + "/" + QString::number(n) + ".gif";
    return out;
}

} // namespace

// The probe looks every 50 ms, first 25 ms in, so each look falls mid-frame. Ten 50 ms frames take
// 500 ms on the fake clock and give ten readings that run up to 4, back down and end on 0. The
// loop repeats with DockFree false, which takes the frames from the Sit set.
TEST(Blink, TenFramesFiftyMillisecondsEachStandingOrSittingEndingOnTheRestFrame) {
    for (bool free : {true, false}) {
        SCOPED_TRACE(free ? "standing" : "sitting");
        Runtime rt;
        stillBuddy(rt);
        MdlMain::DockFree = free;
        PictureProbe probe(rt, 50, 25);
        const auto start = rt.fakes.clock.elapsed();
        MdlMain::Blink();
        EXPECT_EQ(rt.fakes.clock.elapsed() - start, 500u);
        probe.stop();
        EXPECT_EQ(probe.seen, frames(free ? "Normal/Blink" : "Sit/Blink", {0, 1, 2, 3, 4, 4, 3, 2, 1, 0}));
        EXPECT_FALSE(MdlMain::Animating);
    }
}

// Looks every 500 ms, offset 250, land mid-frame, so five frames give 2500 ms and five readings.
// Unlike a blink, frame 4 is still shown afterwards.
TEST(Breathe, FiveFramesHalfASecondEachAndTheLastOneStays) {
    Runtime rt;
    stillBuddy(rt);
    PictureProbe probe(rt, 500, 250);
    const auto start = rt.fakes.clock.elapsed();
    MdlMain::Breathe();
    EXPECT_EQ(rt.fakes.clock.elapsed() - start, 2500u);
    probe.stop();
    EXPECT_EQ(probe.seen, frames("Normal/Breathe", {0, 1, 2, 3, 4}));
    EXPECT_EQ(shownPicture(rt), "Normal/Breathe/4.gif") << "no return to the rest frame";
    EXPECT_FALSE(MdlMain::Animating);
}

TEST(BlinkBreathe, AnAnimationStartingDuringAnotherIsDropped) {
    Runtime rt;
    stillBuddy(rt);
    // A blink tick during a breath, and a breath tick during a blink, do nothing at all.
    std::vector<std::uint64_t> nestedTook;
    // Wraps the other animation as a probe callback that runs it only at the second look and
    // records the fake time it took; 0 ms means it returned without showing a frame.
    auto nested = [&](void (*animation)()) {
        return [&, animation](int look) {
            if (look != 2)
                return;
            const auto before = rt.fakes.clock.elapsed();
            animation();
            nestedTook.push_back(rt.fakes.clock.elapsed() - before);
        };
    };
    {
        PictureProbe probe(rt, 500, 250, nested(&MdlMain::Blink));
        MdlMain::Breathe();
        probe.stop();
        EXPECT_EQ(probe.seen, frames("Normal/Breathe", {0, 1, 2, 3, 4}));
    }
    {
        PictureProbe probe(rt, 50, 25, nested(&MdlMain::Breathe));
        MdlMain::Blink();
        probe.stop();
        EXPECT_EQ(probe.seen, frames("Normal/Blink", {0, 1, 2, 3, 4, 4, 3, 2, 1, 0}));
    }
    // Both nested calls took no time, and neither outer sequence above gained or lost a frame.
    EXPECT_EQ(nestedTook, (std::vector<std::uint64_t>{0, 0}));

    // The drop does not queue anything: once the flag is down, the next tick animates again.
    MdlMain::Animating = true;
    // With Animating raised by hand, both calls return at once, so the picture is still the last
    // blink frame left by the block above.
    MdlMain::Blink();
    MdlMain::Breathe();
    EXPECT_EQ(shownPicture(rt), "Normal/Blink/0.gif");
    MdlMain::Animating = false;
    // With the flag down, a full breath runs and leaves its last frame, frame 4.
    MdlMain::Breathe();
    EXPECT_EQ(shownPicture(rt), "Normal/Breathe/4.gif");
}

TEST(BlinkBreathe, DockingChangedMidwaySwitchesABreathAtItsNextFrameButNotABlink) {
    Runtime rt;
    stillBuddy(rt);
    // Flips DockFree at the second look. The breath's third reading already comes from the Sit set
    // (Normal 0 and 1, then Sit 2 to 4), while the blink shows Normal frames for all ten looks.
    auto dockAfterSecondLook = [](int look) {
        if (look == 2)
            MdlMain::DockFree = false;
    };
    {
        PictureProbe probe(rt, 500, 250, dockAfterSecondLook);
        MdlMain::Breathe();
        probe.stop();
        EXPECT_EQ(probe.seen, (frames("Normal/Breathe", {0, 1}) + frames("Sit/Breathe", {2, 3, 4})));
    }
    // Free again, so that the blink starts from the Normal set.
    MdlMain::DockFree = true;
    {
        PictureProbe probe(rt, 50, 25, dockAfterSecondLook);
        MdlMain::Blink();
        probe.stop();
        EXPECT_EQ(probe.seen, frames("Normal/Blink", {0, 1, 2, 3, 4, 4, 3, 2, 1, 0}));
    }
}

TEST(BlinkBreathe, TheTimersDriveThemAndAMissingFrameEndsTheProgramUnderTheirNames) {
    {
        // A breath at 4.2 s and a blink at 7.1 s after the timers are switched on.
        Runtime rt;
        FrmMain& frm = stillBuddy(rt);
        PictureProbe probe(rt, 50, 25);
        // The probe has already moved the clock 25 ms before these are enabled. With a 4200 ms
        // breathe interval, 4150 ms more shows no animation frame yet. After 8000 ms in all, the
        // breath (from 4200 to 6700) and the blink (from 7100 to 7600) have both been seen.
        frm.Tmr_Blink.setEnabled(true);
        frm.Tmr_Breathe.setEnabled(true);
        rt.fakes.clock.advance(4150);
        EXPECT_TRUE(probe.seen.filter("Breathe").isEmpty() && probe.seen.filter("Blink").isEmpty());
        rt.fakes.clock.advance(3850);
        probe.stop();
        EXPECT_TRUE(probe.seen.contains("Normal/Breathe/2.gif"));
        EXPECT_TRUE(probe.seen.contains("Normal/Blink/4.gif"));
    }
    struct Case {
        void (*animation)();
        const char* missing;
        bool free;
        const char* name;
    } cases[] = {{&MdlMain::Blink, "Sit/Blink/3.gif", false, "Blink"},
                 {&MdlMain::Breathe, "Normal/Breathe/4.gif", true, "Breathe"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime rt;
        stillBuddy(rt);
        MdlMain::DockFree = c.free;
        // Deletes the one frame each case needs: frame 3 of a sitting blink and the last frame of
        // a standing breath.
        std::filesystem::remove(rt.path(std::string("Buddies/Images/") + c.missing));
        // The fake process end throws EndedNow out of the animation, so one end, a log naming the
        // procedure with error number 53, and a single "Error!" dialog are checked afterwards.
        EXPECT_THROW(c.animation(), platform::fake::EndedNow);
        EXPECT_EQ(rt.fakes.process.ended, 1);
        EXPECT_EQ(reportedProcedure(rt), c.name);
        EXPECT_NE(rt.debugLog().find("Error number: 53\r\n"), std::string::npos);
        ASSERT_EQ(rt.fakes.dialogs.shown.size(), 1u);
        EXPECT_EQ(rt.fakes.dialogs.shown[0].title, "Error!");
    }
}
