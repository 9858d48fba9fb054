// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/CreditsScroller.h"

#include "platform/VbError.h"

#include <gtest/gtest.h>

using namespace mallowkin::credits;

TEST(CreditsArithmetic, IntegerConversionRoundsHalvesToEven) {
    struct Case {
        double in;
        int out;
    } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {8.5333, 9}, {1607.5, 1608}, {1606.5, 1606}};
    for (const auto& c : cases)
        EXPECT_EQ(vbInt(c.in), c.out) << c.in;
    EXPECT_THROW(vbInt(3e9), platform::VbError);
}

TEST(CreditsArithmetic, ABoxOf1695TwipsWithLinesOf225) {
    const Geometry g = measure(1695, 225);
    EXPECT_EQ(g.visibleLines, 9);
    EXPECT_EQ(g.lineHeight, 225);
    EXPECT_EQ(g.topFade, 114);
    EXPECT_EQ(g.bottomStart, 1131);
    EXPECT_EQ(g.bottomFade, 349);
    EXPECT_DOUBLE_EQ(g.topFactor, 100.0 / 114);
    EXPECT_DOUBLE_EQ(g.bottomFactor, 100.0 / 349);
}

TEST(CreditsArithmetic, AnEmptyFadeZoneIsAFailure) {
    try {
        measure(1125, 225); // a fifth of the box is exactly one line: no top fade
        FAIL() << "no error";
    } catch (const platform::VbError& e) {
        EXPECT_EQ(e.number(), 11);
    }
    EXPECT_THROW(measure(1695, 0), platform::VbError);
}

TEST(CreditsArithmetic, RampRunsFromBackgroundToTextColour) {
    const ColourRamp grey = colourRamp(0xE0E0E0, 0x000000);
    EXPECT_EQ(grey[0], 0x000000u);
    EXPECT_EQ(grey[100], 0xE0E0E0u);
    EXPECT_EQ(grey[50], 0x707070u);
    // Red 250 over black: 2.5 and 7.5 go to the even neighbours; green and blue stay apart.
    const ColourRamp mixed = colourRamp(0x4080FA, 0x102000);
    EXPECT_EQ(mixed[1] & 0xFF, 2u);
    EXPECT_EQ(mixed[3] & 0xFF, 8u);
    EXPECT_EQ(mixed[0], 0x102000u);
    EXPECT_EQ(mixed[100], 0x4080FAu);
    // Falling components (text darker than the background) fade the other way.
    const ColourRamp down = colourRamp(0x000000, 0xFFFFFF);
    EXPECT_EQ(down[0], 0xFFFFFFu);
    EXPECT_EQ(down[100], 0x000000u);
}

TEST(CreditsArithmetic, LinesFadeInAtTheBottomAndOutAtTheTop) {
    Scroller s;
    s.start(std::vector<std::string>(20), measure(1695, 225), 1695);
    struct Case {
        double position;
        int index;
    } cases[] = {
        {0, 0},      {57, 50},   {113, 99}, // top zone: position x 100/114
        {114, -1},   {600, -1},  {1131, -1}, // middle: the normal colour
        {1132, 100}, {1306.5, 50}, {1480, 0}, {1600, 0}, // bottom zone, clamped below 0
        {1695, -1},  {-100, 0},               // below the box and above its top edge
    };
    for (const auto& c : cases)
        EXPECT_EQ(s.rampIndexAt(c.position), c.index) << c.position;
}

TEST(CreditsArithmetic, TheListRisesLineByLineAndWrapsAround) {
    const Geometry g = measure(1695, 225);
    Scroller s;
    s.start(std::vector<std::string>(12), g, 1695);

    std::vector<DrawnLine> frame = s.frame();
    ASSERT_EQ(frame.size(), 9u);
    EXPECT_EQ(frame.front().entry, 1) << "the entry after the first line is drawn first";
    EXPECT_EQ(frame.back().entry, 9);

    // A line leaves the top once the offset passes minus the line height: 57 steps of 4.
    for (int i = 0; i < 56; ++i)
        s.tick();
    EXPECT_EQ(s.offset(), -224);
    EXPECT_EQ(s.firstLine(), 0);
    s.tick();
    EXPECT_EQ(s.offset(), 0);
    EXPECT_EQ(s.firstLine(), 1);

    // After the last of the 12 entries the list starts again from the first.
    for (int i = 0; i < 57 * 10; ++i)
        s.tick();
    EXPECT_EQ(s.firstLine(), 11);
    frame = s.frame();
    EXPECT_EQ(frame[0].entry, 0);
    EXPECT_EQ(frame[1].entry, 1);
    for (int i = 0; i < 57; ++i)
        s.tick();
    EXPECT_EQ(s.firstLine(), 0);
}

TEST(CreditsArithmetic, HeadingsAreCentredByTheirStoredText) {
    EXPECT_TRUE(isHeading("?Music"));
    EXPECT_FALSE(isHeading("Lysander Pook"));
    EXPECT_EQ(printedText("?Music?"), "Music");
    EXPECT_EQ(printedText("Lysander Pook"), "Lysander Pook");
    EXPECT_EQ(centredLeft(4215, 1000), 1608);
    EXPECT_EQ(centredLeft(4215, 1001), 1607);
    EXPECT_EQ(centredLeft(4215, 5000), -392) << "a line wider than the box starts left of it";
}
