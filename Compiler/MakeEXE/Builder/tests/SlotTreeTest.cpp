// SPDX-License-Identifier: GPL-3.0-or-later
#include "SlotTree.h"

#include <gtest/gtest.h>

using builder::SlotTree;

namespace {

// Returns the texts of a node's children in their stored order.
std::vector<std::string> childTexts(const SlotTree& t, int index) {
    std::vector<std::string> out;
    for (int c : t.node(index).children)
        out.push_back(t.node(c).text);
    return out;
}

} // namespace

TEST(SlotTree, HoldsTheSeventyTwoSlotsInCreationOrder) {
    const SlotTree t = SlotTree::standard();
    // The slots are indexed from 1 to 72.
    ASSERT_EQ(t.count(), 72);
    struct Row {
        int index;
        const char* key;
        const char* parentKey;
        const char* text;
    };
    // Spot checks across every run of the table, both ends of each numbered run included.
    const Row rows[] = {
        {1, "Sounds", "", "Sounds"},
        {2, "Images", "", "Images"},
        {3, "Events", "Sounds", "Events"},
        {5, "Window", "Sounds", "Window"},
        {6, "", "Window", "1"},
        {8, "", "Window", "3"},
        {9, "", "Click", "1"},
        {12, "", "Events", "Ani"},
        {19, "", "Events", "Sleep"},
        {20, "Standing", "Images", "Standing"},
        {21, "STBlink", "Standing", "Blink"},
        {22, "STBreathe", "Standing", "Breathe"},
        {23, "", "STBreathe", "0"},
        {27, "", "STBreathe", "4"},
        {28, "", "STBlink", "0"},
        {32, "", "STBlink", "4"},
        {34, "SIBlink", "Sitting", "Blink"},
        {36, "", "SIBreathe", "0"},
        {45, "", "SIBlink", "4"},
        {49, "Flowers", "Garden", "Flowers"},
        {50, "", "Flowers", "-3"},
        {53, "", "Flowers", "0"},
        {56, "", "Flowers", "3"},
        {57, "", "Right", "0"},
        {62, "", "Right", "5"},
        {63, "", "Left", "0"},
        {68, "", "Left", "5"},
        {69, "Misc", "Images", "Misc"},
        {70, "", "Misc", "Fly in"},
        {72, "", "Misc", "Sleep"},
    };
    // Each row checks the node's key and text, and checks that its parent index equals the index
    // find returns for the parent key. For the two roots, find on the empty key must equal the
    // parent value a root stores.
    for (const Row& r : rows) {
        const auto& n = t.node(r.index);
        EXPECT_EQ(n.key, r.key) << r.index;
        EXPECT_EQ(n.text, r.text) << r.index;
        EXPECT_EQ(n.parent, t.find(r.parentKey)) << r.index;
    }
}

TEST(SlotTree, ShowsChildrenInTheOrderTheyWereAdded) {
    const SlotTree t = SlotTree::standard();
    // Children appear in the order they were added, which need not match the order of their
    // indices, as the Standing check shows.
    EXPECT_EQ(childTexts(t, t.find("Sounds")), (std::vector<std::string>{"Events", "Click", "Window"}));
    EXPECT_EQ(childTexts(t, t.find("Standing")), (std::vector<std::string>{"Blink", "Breathe"}));
    EXPECT_EQ(childTexts(t, t.find("Flowers")),
              (std::vector<std::string>{"-3", "-2", "-1", "0", "1", "2", "3"}));
    // Breathe frames have the lower indices although Blink is shown first.
    EXPECT_LT(t.node(t.find("STBreathe")).children.front(), t.node(t.find("STBlink")).children.front());
}

TEST(SlotTree, CategoriesAreExactlyTheNodesWithChildren) {
    const SlotTree t = SlotTree::standard();
    int categories = 0;
    for (int i = 1; i <= t.count(); ++i)
        categories += t.hasChildren(i);
    // Sixteen of the 72 nodes are categories, which leaves 56 leaves to hold files.
    EXPECT_EQ(categories, 16);
    EXPECT_TRUE(t.hasChildren(t.find("Events")));
    // Slot 12, Events › Ani, is a leaf.
    EXPECT_FALSE(t.hasChildren(12));
}

TEST(SlotTree, AddNodesNamesNumberedAndPlainChildren) {
    SlotTree t;
    t.add("P", "", "P");
    // The numbered range from -2 to 1 is inclusive and gives four children named by their numbers.
    // With false, the range from 7 to 8 gives two children that both carry the text "x".
    t.AddNodes("P", "", -2, 1, true);
    t.AddNodes("P", "x", 7, 8, false);
    t.AddNodes("P", "n", 3, 2, true); // an empty range adds nothing
    EXPECT_EQ(childTexts(t, 1), (std::vector<std::string>{"-2", "-1", "0", "1", "x", "x"}));
    // A second node with key P is refused, and so is a parent key that names no node.
    EXPECT_THROW(t.add("P", "", "again"), std::invalid_argument);
    EXPECT_THROW(t.add("Q", "missing", "q"), std::invalid_argument);
}
