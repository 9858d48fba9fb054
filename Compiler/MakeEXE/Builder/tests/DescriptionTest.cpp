// SPDX-License-Identifier: GPL-3.0-or-later
// The description Builder writes beside a module, and the project's choices for it.
#include "BatchMode.h"
#include "BuddyDescription.h"
#include "MediaFixtures.h"
#include "ProjectFile.h"

#include "ClsIniFile.h"
#include "GifPicture.h"
#include "MediaHeaders.h"
#include "SlotTable.h"

#include "platform/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

using builder::DescriptionChoices;
using builder::LabelPlace;
using builder::SlotTree;

namespace {

int slotOf(std::string_view asset) {
    return extractor::slotOfAsset(asset);
}

// Returns the first value with that section and key, or "<absent>", so a missing key fails the
// comparison with readable text.
std::string value(const std::vector<extractor::DescriptionValue>& values, const std::string& section,
                  const std::string& key) {
    for (const auto& v : values)
        if (v.section == section && v.key == key)
            return v.value;
    return "<absent>";
}

} // namespace

// Each case saves the choices, opens the file again and must get them back. All cases write the
// same p.MKu, so the third one also shows that saving the defaults leaves none of the earlier
// choices in the file.
TEST(Description, TheProjectKeepsTheChoicesAndAnOlderProjectStaysAsItWas) {
    TempFolder dir;
    struct Case {
        const char* what;
        DescriptionChoices choices;
    };
    DescriptionChoices all;
    all.label = LabelPlace{12, -3};
    all.dockHeightTwips = -225;
    all.shutDownMs = 0;
    all.words = "Notes|Mail client";
    all.flyIn = false;
    DescriptionChoices placedOnly;
    placedOnly.label = LabelPlace{0, 40};
    for (const Case& c : {Case{"every field chosen", all}, Case{"the label alone", placedOnly},
                          Case{"back to the defaults after a save", DescriptionChoices()}}) {
        SlotTree tree = SlotTree::standard();
        tree.description = c.choices;
        clsEXE exe;
        ASSERT_TRUE(builder::saveProject(exe, dir.file("p.MKu"), tree)) << c.what;
        tree.clearTags();
        ASSERT_TRUE(builder::openProject(exe, dir.file("p.MKu"), tree)) << c.what;
        EXPECT_EQ(tree.description, c.choices) << c.what;
    }

    // A project without the section saves none; values it cannot use are the defaults.
    dir.write("old.MKu", "[Nodes]\n28=a.gif\n");
    SlotTree tree = SlotTree::standard();
    clsEXE exe;
    ASSERT_TRUE(builder::openProject(exe, dir.file("old.MKu"), tree));
    ASSERT_TRUE(builder::saveProject(exe, dir.file("old.MKu"), tree));
    EXPECT_EQ(dir.read("old.MKu").find("[Description]"), std::string::npos);
    dir.write("bad.MKu",
              "[Description]\nLabelLeft=12\nLabelTop=x\nDockHeight=1e9\nShutDownTime=10001\nFlyIn=no\n");
    // bad.MKu is opened into the tree that already holds the old project; openProject must still
    // succeed, each unusable value only falling back.
    ASSERT_TRUE(builder::openProject(exe, dir.file("bad.MKu"), tree));
    EXPECT_FALSE(tree.description.label) << "a place needs both sides";
    EXPECT_EQ(tree.description.dockHeightTwips, 0);
    EXPECT_FALSE(tree.description.shutDownMs) << "longer than the runtime waits";
    EXPECT_TRUE(tree.description.flyIn) << "only \"False\" keeps it from flying in";
}

// With no choices made, describeModule must give the same entries, in the same order, as the
// extractor derives from the same three files.
TEST(Description, WhatIsNotChosenIsWhatTheExtractorDerivesAndTheChoicesGoIn) {
    TempFolder dir;
    dir.write("rest.gif", fixtures::gif(80, 60));
    dir.write("clock.gif", fixtures::gif(100, 30));
    dir.write("close.wav", fixtures::wav());
    SlotTree tree = SlotTree::standard();
    // Only these three slots get files; describeModule reads them from the tags.
    tree.node(slotOf(extractor::asset::RestFrame)).tag = dir.file("rest.gif");
    tree.node(slotOf(extractor::asset::ClockPicture)).tag = dir.file("clock.gif");
    tree.node(slotOf(extractor::asset::CloseSound)).tag = dir.file("close.wav");

    extractor::DescriptionSources sources;
    // Pictures go in as their decoded size with no bytes, the sound as its bytes with no size.
    sources.take(extractor::asset::RestFrame, "", extractor::decodedGifSize(dir.read("rest.gif")));
    sources.take(extractor::asset::ClockPicture, "", extractor::decodedGifSize(dir.read("clock.gif")));
    sources.take(extractor::asset::CloseSound, dir.read("close.wav"), std::nullopt);
    const auto derived = extractor::deriveDescription(sources);
    const auto written = builder::describeModule(tree);
    ASSERT_EQ(written.size(), derived.size());
    // Each entry is compared as one section/key=value text, so a mismatch prints the whole entry.
    for (std::size_t i = 0; i < derived.size(); ++i)
        EXPECT_EQ(written[i].section + "/" + written[i].key + "=" + written[i].value,
                  derived[i].section + "/" + derived[i].key + "=" + derived[i].value);

    // The choices go in; a place off the clock picture is kept on it.
    struct Case {
        std::optional<LabelPlace> label;
        std::string left, top;
    };
    // The clock picture is 100 x 30 and the label 49 x 15, so a place is kept within 0 to 51
    // across and 0 to 15 down: 500 gives 100 - 49 = 51, -20 gives 0, and 400 gives 30 - 15 = 15.
    for (const Case& c : {Case{LabelPlace{7, 9}, "7", "9"}, Case{LabelPlace{500, -20}, "51", "0"},
                          Case{LabelPlace{-4, 400}, "0", "15"}}) {
        tree.description.label = c.label;
        tree.description.dockHeightTwips = 300;
        tree.description.shutDownMs = 1234;
        // Each of \r and \n becomes a space: "Notes\r\n|Mail" is written "Notes  |Mail".
        tree.description.words = "Notes\r\n|Mail";
        tree.description.flyIn = false;
        const auto chosen = builder::describeModule(tree);
        EXPECT_EQ(value(chosen, "Time", "Left"), c.left);
        EXPECT_EQ(value(chosen, "Time", "Top"), c.top);
        EXPECT_EQ(value(chosen, "Dock", "Height"), "300");
        EXPECT_EQ(value(chosen, "Misc", "ShutDownTime"), "1234");
        EXPECT_EQ(value(chosen, "Misc", "Words"), "Notes  |Mail") << "a value stays on its line";
        EXPECT_EQ(value(chosen, "Info", "FlyIn"), "False");
        // The picture's width stays derived from the files whatever is chosen.
        EXPECT_EQ(value(chosen, "Picture", "Width"), value(derived, "Picture", "Width"));
    }

    // A clock picture that does not decode is named.
    dir.write("clock.gif", "GIF89a cut");
    // A GIF cut short after its signature cannot be decoded; describeModule must throw a
    // runtime_error whose text holds the file's path.
    try {
        builder::describeModule(tree);
        ADD_FAILURE() << "a clock picture that does not decode was taken";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(dir.file("clock.gif")), std::string::npos) << e.what();
    }
}

// The same project is compiled twice: as Face.exe it gets Face.ini beside it, but a module named
// Settings.exe gets no Settings.ini.
TEST(Description, BatchCompileWritesItBesideTheModuleButNeverOverTheUnpackedOne) {
    TempFolder dir;
    dir.write("rest.gif", fixtures::gif(80, 60));
    dir.write("Face.MKu", "[Nodes]\n" + std::to_string(slotOf(extractor::asset::RestFrame)) +
                              "=rest.gif\n[Description]\nLabelLeft=3\nLabelTop=20\nWords=Notes\n");
    struct Case {
        const char* module;
        const char* description;
        bool written;
    };
    for (const Case c : {Case{"Face.exe", "Face.ini", true}, Case{"Settings.exe", "Settings.ini", false}}) {
        std::ostringstream messages;
        // 0 is a compile that went through; the messages are shown when it did not.
        ASSERT_EQ(builder::compileInBatch(dir.file("Face.MKu"), dir.file(c.module), messages, false, true), 0)
            << messages.str();
        ASSERT_EQ(std::filesystem::exists(dir.file(c.description)), c.written) << c.module;
        if (!c.written)
            continue;
        tansy::ClsIniFile ini;
        ini.setFile(dir.file(c.description));
        EXPECT_EQ(tansy::toText(ini.GetValue("Time", "Left")), "3");
        EXPECT_EQ(tansy::toText(ini.GetValue("Time", "Top")), "20");
        EXPECT_EQ(tansy::toText(ini.GetValue("Misc", "Words")), "Notes");
        // The rest frame's 60 pixels at 15 twips each is 900.
        EXPECT_EQ(tansy::toText(ini.GetValue("Picture", "Height")), "900");
        // The project sets no FlyIn, so the default True is written.
        EXPECT_EQ(tansy::toText(ini.GetValue("Info", "FlyIn")), "True");
    }
}
