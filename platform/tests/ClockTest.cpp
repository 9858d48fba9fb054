// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Clock.h"
#include "platform/Timer.h"
#include "platform/fake/FakePlatform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::fake::FakePlatform;

// Checks waitMs and Timer against the fake clock of a FakePlatform, which each test builds first
// so that waitMs and every Timer run on it. Advancing the fake clock fires the timers that fall
// due, in time order. A handler may itself wait, park, disable or retime its timer. Parking,
// waking, suspensions and blocking sleeps are each tried for which ticks run and where the count
// restarts.
TEST(WaitMs, WaitsItsFullTimeAcrossTheTickWrapAndNoLonger) {
    FakePlatform fakes;
    // Starts 21 ms before the 32-bit tick count wraps: 4294967275 + 50 = 4294967325, which wraps
    // to 29. The wait is therefore measured with elapsed(), which has no wrap.
    fakes.clock.setTick(0xFFFFFFFFu - 20);
    const auto before = fakes.clock.elapsed();
    platform::waitMs(50);
    EXPECT_EQ(fakes.clock.elapsed() - before, 50u);
    EXPECT_EQ(fakes.clock.tickMs(), 29u); // wrapped past zero

    const auto again = fakes.clock.elapsed();
    // A zero or negative wait returns at once without moving the clock.
    platform::waitMs(0);
    platform::waitMs(-5);
    EXPECT_EQ(fakes.clock.elapsed(), again);
}

TEST(WaitMs, BusyLoopCallersStillProgressWhenEachEventPassMovesTheClock) {
    FakePlatform fakes;
    // Each event pass moves the clock by 1 ms, so a wait that loops over event passes reaches its
    // end after about three passes. Only the lower bound is checked.
    fakes.clock.setStepPerEventPass(1);
    const auto start = fakes.clock.tickMs();
    platform::waitMs(3);
    EXPECT_GE(fakes.clock.tickMs() - start, 3u);
}

TEST(Timer, TicksAtItsIntervalOnlyWhileEnabled) {
    FakePlatform fakes;
    std::vector<std::uint64_t> fired;
    platform::Timer timer(100, true, "1");
    timer.onTimer([&] { fired.push_back(fakes.clock.elapsed()); });
    // Counting from creation at 0, an interval of 100 and an advance of 350 give ticks at 100, 200
    // and 300.
    fakes.clock.advance(350);
    EXPECT_EQ(fired, (std::vector<std::uint64_t>{100, 200, 300}));

    timer.setEnabled(false);
    // The 500 ms spent disabled, from 350 to 850, produce no ticks, and none are made up later.
    fakes.clock.advance(500);
    EXPECT_EQ(fired.size(), 3u);

    timer.setEnabled(true); // counts afresh from now: 850 + 100
    fakes.clock.advance(100);
    EXPECT_EQ(fired.back(), 950u);

    // An interval of zero gives no further ticks: over the next 1000 ms the count stays at four.
    timer.setInterval(0);
    fakes.clock.advance(1000);
    EXPECT_EQ(fired.size(), 4u);
}

TEST(Timer, ParkedTimerAsksForNoTicksYetReadsAsBeforeAndUnparkedTicksInStepAgain) {
    enum Op { Park, Unpark, WakeNow, Enable, Disable, Interval };
    struct Step {
        // Absolute fake-clock time in ms at which the step is taken; the steps of a case are
        // listed in rising order.
        std::uint32_t at;
        Op op;
        int ms = 0; // the new interval
    };
    struct Case {
        const char* name;
        bool enabled; // at creation
        std::vector<Step> steps;
        std::vector<std::uint64_t> ticks; // up to 750 ms
        int parksOnTick = 0;              // the handler parks its own timer on this tick
    } cases[] = {
        {"parked for good", true, {{150, Park}}, {100}},
        {"parked, then unparked", true, {{150, Park}, {420, Unpark}}, {100, 500, 600, 700}},
        {"unparked twice: the second changes nothing",
         true,
         {{150, Park}, {420, Unpark}, {470, Unpark}},
         {100, 500, 600, 700}},
        {"unparking a running timer keeps its count",
         true,
         {{150, Unpark}, {250, Unpark}},
         {100, 200, 300, 400, 500, 600, 700}},
        {"parked twice, unparked once",
         true,
         {{150, Park}, {250, Park}, {420, Unpark}},
         {100, 500, 600, 700}},
        {"enabled while parked", false, {{0, Park}, {200, Enable}, {450, Unpark}}, {500, 600, 700}},
        {"unparked while disabled",
         true,
         {{150, Park}, {300, Disable}, {420, Unpark}, {600, Enable}},
         {100, 700}},
        {"disabled while parked stays off when unparked",
         true,
         {{150, Park}, {300, Disable}, {420, Unpark}},
         {100}},
        {"new interval while parked", true, {{150, Park}, {300, Interval, 250}, {400, Unpark}}, {100, 550}},
        {"parks itself on its second tick", true, {{420, Unpark}}, {100, 200, 500, 600, 700}, 2},
        {"woken: ticks at once, then an interval apart from there",
         true,
         {{150, Park}, {420, WakeNow}},
         {100, 420, 520, 620, 720}},
        {"woken while running: keeps its count", true, {{150, WakeNow}}, {100, 200, 300, 400, 500, 600, 700}},
        {"woken while disabled: no tick", false, {{150, Park}, {420, WakeNow}}, {}},
        {"woken, parks itself on that tick, woken again",
         true,
         {{150, Park}, {420, WakeNow}, {610, WakeNow}},
         {100, 420, 610, 710},
         2},
    };
    // Each case gets a fresh clock and timer and runs from 0 to 750 ms. In "new interval while
    // parked", the timer ticks at 100 and is parked at 150. At 300 the interval becomes 250 and
    // the count restarts, so after the unpark at 400 the next tick is 300 + 250 = 550. Unparking
    // keeps the old schedule (500, 600, 700), while WakeNow ticks at once and counts on from there
    // (420, 520, ...).
    for (const Case& c : cases) {
        FakePlatform fakes;
        std::vector<std::uint64_t> fired;
        platform::Timer timer(100, c.enabled, "1");
        // The same steps without parking: what every reader of the timer must still see.
        platform::Timer twin(100, c.enabled, "1");
        timer.onTimer([&] {
            fired.push_back(fakes.clock.elapsed());
            // After the push the size is at least one, so the default parksOnTick of zero never
            // parks.
            if (static_cast<int>(fired.size()) == c.parksOnTick)
                timer.setParked(true);
        });
        for (const Step& s : c.steps) {
            // Advances by the gap to the step's time, e.g. from 150 to 420 by 270. This unsigned
            // difference is why the steps must stay in rising order.
            fakes.clock.advance(s.at - static_cast<std::uint32_t>(fakes.clock.elapsed()));
            switch (s.op) {
            case Park:
                timer.setParked(true);
                break;
            case Unpark:
                timer.setParked(false);
                break;
            case WakeNow:
                timer.wakeNow();
                break;
            case Enable:
            case Disable:
                timer.setEnabled(s.op == Enable);
                // The twin only ever sees Enable, Disable and Interval, never Park, Unpark or
                // WakeNow.
                twin.setEnabled(s.op == Enable);
                break;
            case Interval:
                timer.setInterval(s.ms);
                twin.setInterval(s.ms);
                break;
            }
            // Parking and waking must leave what enabled() and interval() report unchanged.
            EXPECT_EQ(timer.enabled(), twin.enabled()) << c.name << " at " << s.at;
            EXPECT_EQ(timer.interval(), twin.interval()) << c.name << " at " << s.at;
            EXPECT_EQ(timer.tag(), "1") << c.name;
        }
        // Every case is read at the same end time of 750 ms, so a tick due at 800 never appears.
        fakes.clock.advance(750 - static_cast<std::uint32_t>(fakes.clock.elapsed()));
        EXPECT_EQ(fired, c.ticks) << c.name;
    }
}

TEST(Timer, HandlerThatWaitsLetsOtherTimersRunButNeverItself) {
    FakePlatform fakes;
    int slowRuns = 0, fastRuns = 0;
    platform::Timer slow(100, true, "0");
    platform::Timer fast(30, true, "0");
    slow.onTimer([&] {
        ++slowRuns;
        platform::waitMs(250); // nested: fast keeps ticking, slow's own ticks are skipped
    });
    fast.onTimer([&] { ++fastRuns; });
    // Fast ticks at 30, 60 and 90, then slow's handler at 100 waits 250 ms. Fast's ticks from 120
    // to 330 run inside that wait; slow's own due ticks at 200 and 300 do not.
    fakes.clock.advance(100);
    EXPECT_EQ(slowRuns, 1);
    // The nested wait carries the clock past the 100 ms advanced, to 100 + 250.
    EXPECT_EQ(fakes.clock.elapsed(), 350u);
    EXPECT_EQ(fastRuns, 11); // 30, 60, ... 330
}

TEST(Timer, DisabledOnItsOwnTickStops) {
    FakePlatform fakes;
    int runs = 0;
    platform::Timer timer(10, true, "0");
    timer.onTimer([&] {
        ++runs;
        timer.setEnabled(false);
    });
    // A 10 ms interval over 100 ms would allow ten ticks; setEnabled(false) on the first tick
    // leaves only one.
    fakes.clock.advance(100);
    EXPECT_EQ(runs, 1);
}

TEST(Timer, NoHandlerRunsWhileASuspensionLivesAndTheTicksGoOnAfterwards) {
    FakePlatform fakes;
    std::vector<std::string> fired;
    platform::Timer slow(100, true, "0");
    platform::Timer fast(40, true, "1");
    slow.onTimer([&] { fired.push_back("slow@" + std::to_string(fakes.clock.elapsed())); });
    fast.onTimer([&] { fired.push_back("fast@" + std::to_string(fakes.clock.elapsed())); });
    {
        platform::TimerSuspension outer;
        {
            platform::TimerSuspension inner; // nested: its end does not lift the outer one
        }
        // Slow's ticks at 100 and 200 and fast's at 40 to 200 fall due while the outer suspension
        // lives. The direct fire() below runs nothing either.
        fakes.clock.advance(210);
        slow.fire();
        EXPECT_TRUE(platform::TimerSuspension::active());
    }
    EXPECT_FALSE(platform::TimerSuspension::active());
    // Lifting the suspension runs none of the ticks that fell due under it.
    EXPECT_TRUE(fired.empty());
    fakes.clock.advance(90);
    // Both timers kept their schedule from creation: fast's next tick is 240 = 6 × 40, not 210 +
    // 40, and slow's is 300.
    EXPECT_EQ(fired, (std::vector<std::string>{"fast@240", "fast@280", "slow@300"}));
}

TEST(FakeClock, SleepHandlesNothingAndLateTicksRunOnceAtTheNextEventPass) {
    FakePlatform fakes;
    std::vector<std::uint64_t> fired;
    platform::Timer timer(100, true, "0");
    timer.onTimer([&] { fired.push_back(fakes.clock.elapsed()); });

    fakes.clock.sleepMs(350); // three ticks fall due while the thread is blocked
    EXPECT_TRUE(fired.empty());
    // sleepMs moved the clock to 350 without an event pass, so the ticks due at 100, 200 and 300
    // have not run.
    EXPECT_EQ(fakes.clock.elapsed(), 350u);

    fakes.clock.processEvents(); // they run as one, now, and the count starts afresh from here
    EXPECT_EQ(fired, (std::vector<std::uint64_t>{350}));
    fakes.clock.advance(150);
    // The count restarted at 350, so the next tick is 450, not 400.
    EXPECT_EQ(fired, (std::vector<std::uint64_t>{350, 450}));

    fakes.clock.sleepMs(120); // late, but switched off before any event pass: it stays quiet
    // The clock is now at 500 + 120 = 620, past the tick due at 550, but disabling the timer
    // before the event pass drops that tick.
    timer.setEnabled(false);
    fakes.clock.processEvents();
    EXPECT_EQ(fired.size(), 2u);
}
