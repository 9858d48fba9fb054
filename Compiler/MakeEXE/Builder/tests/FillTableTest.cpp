// SPDX-License-Identifier: GPL-3.0-or-later
#include "FillTable.h"
#include "ProjectFile.h"
#include "SlotPurpose.h"

#include "platform/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <map>

using builder::SlotTree;

namespace {

// Slot indices of the standard tree, by the sets the fill table speaks of.
constexpr int StBreathe0 = 23, StBlink0 = 28, SiBreathe0 = 36, SiBlink0 = 41;
// Like the four pose sets above, Flowers0 and Right0 are the first slots of numbered runs, while
// FlyIn, Time and Sleep are single slots, Sleep being the last of the 72.
constexpr int Flowers0 = 53, Right0 = 57, FlyIn = 70, Time = 71, Sleep = 72;

// A standard tree whose slots `given` have a file named after their index.
SlotTree treeWith(const std::vector<int>& given) {
    // Only the tag is set and nothing is written to disk, so these cases check which slot a file
    // is taken from, never the file itself.
    SlotTree tree = SlotTree::standard();
    for (const int i : given)
        tree.node(i).tag = "/art/" + std::to_string(i) + ".gif";
    return tree;
}

} // namespace

// Each case checks only the slots it lists. In the first case only slot 28 has a file, so slot
// StBlink0 + 4 = 32 and slot Sleep = 72 both fill from 28, while the sound slots 9 and 19 get 0,
// silence.
TEST(FillTable, EachEmptySlotTakesTheFileTheTableNames) {
    struct Case {
        const char* what;
        std::vector<int> given;
        std::map<int, int> filledFrom; // slot -> the slot whose file it gets; 0 silence, -1 none
    };
    // Traced through the third case: slot SiBlink0 + 4 = 45 looks to standing slot 32, which is
    // empty and repeats 31, which is also empty and repeats 30, so 45 fills from 30. Slot
    // SiBreathe0 + 1 = 37 looks to slot 24, which is empty, and so falls back to the rest frame
    // 28.
    const Case cases[] = {
        {"the rest frame alone makes a still buddy",
         {StBlink0},
         {{StBlink0 + 4, StBlink0},
          {StBreathe0 + 2, StBlink0},
          {SiBlink0 + 3, StBlink0},
          {SiBreathe0, StBlink0},
          {Right0 + 5, StBlink0},
          {Flowers0 - 3, StBlink0},
          {FlyIn, StBlink0},
          {Time, StBlink0},
          {Sleep, StBlink0},
          {9, 0},
          {19, 0}}},
        {"a missing blink frame repeats the one before it",
         {StBlink0, StBlink0 + 2},
         {{StBlink0 + 1, StBlink0}, {StBlink0 + 3, StBlink0 + 2}, {StBlink0 + 4, StBlink0 + 2}}},
        {"sitting takes the standing frame of its number",
         {StBlink0, StBlink0 + 1, StBlink0 + 2, StBreathe0 + 3},
         {{SiBlink0, StBlink0},
          {SiBlink0 + 2, StBlink0 + 2},
          {SiBlink0 + 4, StBlink0 + 2},
          {SiBreathe0 + 3, StBreathe0 + 3},
          {SiBreathe0 + 1, StBlink0}}},
        {"a sitting pose with its own rest frame fills from itself",
         {StBlink0, StBlink0 + 1, SiBlink0},
         {{SiBlink0 + 1, SiBlink0}, {SiBreathe0 + 2, SiBlink0}}},
        {"a given file is kept", {StBlink0, Time, 12}, {{Time, Time}, {12, 12}}},
        {"without the rest frame nothing is filled from it",
         {StBlink0 + 1},
         {{StBlink0 + 2, StBlink0 + 1}, {FlyIn, -1}}},
    };
    // Each case builds its own tree, so no tag carries over from one case to the next.
    for (const Case& c : cases) {
        const SlotTree tree = treeWith(c.given);
        for (const auto& [slot, from] : c.filledFrom)
            EXPECT_EQ(builder::filledFrom(tree, slot), from) << c.what << ", slot " << slot;
        // In the last case only slot 29 has a file: slot 30 still fills from it, but canFill is
        // false because the rest frame 28 is empty.
        EXPECT_EQ(builder::canFill(tree), tree.node(StBlink0).tag != "") << c.what;
    }
}

TEST(FillTable, TheFilledTreeGivesOnlyTheMarkedSlotsTheirFiles) {
    SlotTree tree = treeWith({StBlink0});
    const std::vector<int> empty = builder::emptySlots(tree);
    EXPECT_EQ(empty.size(), 55u); // 56 slots take a file, one has it
    for (const int i : {StBlink0 + 1, Time, 15})
        tree.node(i).filled = true;
    // A slot marked filled no longer counts as empty even though its tag is still blank: 55 - 3 =
    // 52.
    EXPECT_EQ(builder::emptySlots(tree).size(), 52u);

    // FilledTree works on a copy, since the maker's tree keeps blank tags afterwards.
    const builder::FilledTree filled(tree);
    ASSERT_TRUE(filled.ready());
    EXPECT_EQ(filled.count(), 3);
    EXPECT_EQ(filled.tree().node(StBlink0 + 1).tag, tree.node(StBlink0).tag);
    EXPECT_EQ(filled.tree().node(Time).tag, tree.node(StBlink0).tag);
    EXPECT_EQ(filled.tree().node(StBlink0 + 2).tag, ""); // not marked: left to the check
    TempFolder dir;
    // Slot 15 fills with silence, so its tag names a real file; copy_file throws if that path does
    // not exist.
    std::filesystem::copy_file(filled.tree().node(15).tag, dir.file("silence.wav"));
    EXPECT_EQ(dir.read("silence.wav"), builder::silentWav());
    // The maker's tree keeps its marks, never the files they stand for.
    EXPECT_EQ(tree.node(Time).tag, "");
}

// These are the fixed offsets of the 44-byte RIFF/WAVE header. Every byte after it must be 0x80,
// the midpoint of unsigned 8-bit samples. The size check requires at least one sample byte.
TEST(FillTable, TheSilentSoundIsAWavOfStillSamples) {
    const std::string wav = builder::silentWav();
    ASSERT_GT(wav.size(), 44u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(wav.substr(36, 4), "data");
    EXPECT_EQ(wav.find_first_not_of('\x80', 44), std::string::npos);
}

TEST(FillTable, AProjectKeepsItsMarksAndDropsThemOnceAFileComes) {
    TempFolder dir;
    clsEXE exe;
    SlotTree tree = treeWith({StBlink0});
    for (const int i : {9, Time, SiBlink0 + 4})
        tree.node(i).filled = true;
    ASSERT_TRUE(builder::saveProject(exe, dir.file("p.MKu"), tree));
    // The marked slots are written in ascending order: 9, then SiBlink0 + 4 = 45, then Time = 71.
    EXPECT_NE(dir.read("p.MKu").find("[Filled]\nSlots=9,45,71\n"), std::string::npos) << dir.read("p.MKu");

    SlotTree opened = SlotTree::standard();
    ASSERT_TRUE(builder::openProject(exe, dir.file("p.MKu"), opened));
    // Every slot is compared, so any stray mark on an unmarked slot would fail too.
    for (int i = 1; i <= opened.count(); ++i)
        EXPECT_EQ(opened.node(i).filled, i == 9 || i == Time || i == SiBlink0 + 4) << i;

    // A slot given a file is no longer filled; with no marks left the list is emptied.
    tree = treeWith({StBlink0, 9, Time, SiBlink0 + 4});
    ASSERT_TRUE(builder::saveProject(exe, dir.file("p.MKu"), tree));
    ASSERT_TRUE(builder::openProject(exe, dir.file("p.MKu"), opened));
    // All three slots now have files, along with 28: 56 - 4 = 52 empty, and no old mark is
    // counted.
    EXPECT_EQ(builder::emptySlots(opened).size(), 52u);

    // A list written by hand with words that are no slot passes over them.
    dir.write("q.MKu", "[Nodes]\n28=/a.gif\n[Filled]\nSlots=x,0,73,,-2,70,99999\n");
    ASSERT_TRUE(builder::openProject(exe, dir.file("q.MKu"), opened));
    // Of the listed words only 70 is a slot in 1..72. With 28 holding a file and 70 marked, 56 - 2
    // = 54 slots stay empty.
    EXPECT_EQ(builder::emptySlots(opened).size(), 54u);
    EXPECT_TRUE(opened.node(FlyIn).filled);
}

TEST(SlotPurpose, EverySlotSaysWhatItIsFor) {
    const SlotTree tree = SlotTree::standard();
    for (int i = 1; i <= tree.count(); ++i)
        EXPECT_FALSE(builder::slotPurpose(tree, i).empty()) << i;
    // The slots the buddy never uses say so; those it uses say when.
    struct Case {
        int slot;
        const char* says;
    };
    // Each phrase only has to appear somewhere in the purpose text, not be the whole text.
    const Case cases[] = {{6, "never plays"},        {14, "never plays"},       {Flowers0, "never shows"},
                          {Right0, "never shows"},   {StBlink0, "rest frame"},  {16, "closes"},
                          {Time, "every full hour"}, {SiBlink0 + 1, "sitting"}, {22, "4.2 seconds"}};
    for (const Case& c : cases)
        EXPECT_NE(builder::slotPurpose(tree, c.slot).find(c.says), std::string::npos)
            << c.slot << ": " << builder::slotPurpose(tree, c.slot);
}
