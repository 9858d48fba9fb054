// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProjectFile.h"

#include "platform/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using builder::SlotTree;

// The expected file is the version section, then the Nodes header, then one empty key for each of
// the 72 slots, in order from 1 to 72.
TEST(ProjectFile, AnEmptyProjectWritesTheVersionAndSeventyTwoEmptyKeys) {
    TempFolder dir;
    clsEXE exe;
    ASSERT_TRUE(builder::saveProject(exe, dir.file("p.MKu"), SlotTree::standard()));
    std::string expected = "[Mallowkin Builder]\nVersion=1\n[Nodes]\n";
    for (int i = 1; i <= 72; ++i)
        expected += std::to_string(i) + "=\n";
    EXPECT_EQ(dir.read("p.MKu"), expected);
}

TEST(ProjectFile, SaveNewOpenRestoresEveryTag) {
    TempFolder dir;
    clsEXE exe;
    SlotTree tree = SlotTree::standard();
    // Every third slot (1, 4, 7 up to 70) gets a path containing a space and an equals sign, to
    // check that both survive saving and opening; the other slots stay empty.
    for (int i = 1; i <= tree.count(); i += 3)
        tree.node(i).tag =
            "/home/someone/buddy " + std::to_string(i) + "/frame=" + std::to_string(i) + ".gif";
    const auto saved = tree.tags();
    ASSERT_TRUE(builder::saveProject(exe, dir.file("p.MKu"), tree));
    // Clearing the tags first means only the open can put them back.
    tree.clearTags();
    builder::openProject(exe, dir.file("p.MKu"), tree);
    EXPECT_EQ(tree.tags(), saved);
}

TEST(ProjectFile, OpenSetsWhatTheFileHoldsAndEmptiesTheRest) {
    TempFolder dir;
    struct Case {
        const char* what;
        std::string file;
        std::vector<std::pair<int, std::string>> tags; // every other tag is empty
    };
    // Each case is a file's text and the tags it should yield. In the relative case, paths resolve
    // against the folder of p.MKu: art/one.wav becomes a file inside that folder, and ../up.wav
    // becomes up.wav in the folder's parent.
    const Case cases[] = {
        {"only key 5", "[Nodes]\n5=/a/five.wav\n", {{5, "/a/five.wav"}}},
        {"keys above 72 ignored",
         "[Nodes]\n72=/a/last.gif\n73=/a/x.gif\n100=/a/y.gif\n",
         {{72, "/a/last.gif"}}},
        {"no Nodes section", "[Other]\n1=/a/b.gif\n", {}},
        {"relative paths from the project's folder",
         "[Nodes]\n6=art/one.wav\n7=../up.wav\n",
         {{6, dir.file("art/one.wav")}, {7, (dir.path().parent_path() / "up.wav").string()}}},
    };
    for (const Case& c : cases) {
        dir.write("p.MKu", c.file);
        SlotTree tree = SlotTree::standard();
        // Every slot starts with a stale tag, so the test can see that opening empties the slots
        // the file does not name.
        for (int i = 1; i <= tree.count(); ++i)
            tree.node(i).tag = "/old/" + std::to_string(i);
        clsEXE exe;
        builder::openProject(exe, dir.file("p.MKu"), tree);
        // The expected tags are indexed from 0, so the tag for slot 5 goes at position 4.
        std::vector<std::string> expected(72);
        for (const auto& [index, tag] : c.tags)
            expected[std::size_t(index - 1)] = tag;
        EXPECT_EQ(tree.tags(), expected) << c.what;
    }
    // A file that does not exist is a project without assignments.
    SlotTree tree = SlotTree::standard();
    // A stale tag that opening a missing file must clear.
    tree.node(3).tag = "/x";
    clsEXE exe;
    builder::openProject(exe, dir.file("missing.MKu"), tree);
    EXPECT_EQ(tree.tags(), std::vector<std::string>(72));
}

TEST(ProjectFile, SavingOverAFileKeepsItsOtherSections) {
    TempFolder dir;
    // An existing file with a comment line, a foreign section, and a key for slot 80, which lies
    // beyond the tree's 72 slots.
    dir.write("p.MKu", "; notes\n[Mine]\nkeep=this\n[Nodes]\n1=/old.gif\n80=/extra.gif\n");
    SlotTree tree = SlotTree::standard();
    tree.node(1).tag = "/new.gif";
    clsEXE exe;
    // The save must replace slot 1's value and add the version section, while keeping the comment,
    // the other section and key 80.
    ASSERT_TRUE(builder::saveProject(exe, dir.file("p.MKu"), tree));
    const std::string written = dir.read("p.MKu");
    EXPECT_NE(written.find("; notes\n[Mine]\nkeep=this\n"), std::string::npos);
    EXPECT_NE(written.find("1=/new.gif\n"), std::string::npos);
    EXPECT_NE(written.find("80=/extra.gif\n"), std::string::npos);
    EXPECT_EQ(written.find("/old.gif"), std::string::npos);
    EXPECT_NE(written.find("[Mallowkin Builder]\nVersion=1\n"), std::string::npos);
}

TEST(ProjectFile, SaveFailsTruthfullyWhereTheFileCannotBeWritten) {
    // Places that cannot be written also by root, for whom permission bits stop nothing.
    TempFolder dir;
    // A directory where the file should be cannot be opened for writing, whatever its permission
    // bits.
    std::filesystem::create_directory(dir.file("folder.MKu"));
    SlotTree tree = SlotTree::standard();
    tree.node(6).tag = "/a.wav";
    // Two targets: one under a folder that does not exist, and one that is a directory. Saving
    // must report failure for each.
    for (const std::string& place : {dir.file("missing-folder/p.MKu"), dir.file("folder.MKu")}) {
        clsEXE exe;
        EXPECT_FALSE(builder::saveProject(exe, place, tree)) << place;
    }
    // The failed saves must create no folder and must leave the directory empty.
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing-folder")));
    EXPECT_TRUE(std::filesystem::is_empty(dir.file("folder.MKu")));
}

TEST(ProjectFile, PathsInsideTheProjectFolderOrReadAsRelativeStayRelative) {
    TempFolder dir;
    std::filesystem::create_directories(dir.file("buddy/art"));
    // The project file lives in buddy/, so ../shared/w.wav resolves to shared/w.wav under the
    // temporary folder.
    dir.write("buddy/p.MKu", "[Nodes]\n6=../shared/w.wav\n7=art/a.wav\n8=/abs/b.wav\n");
    SlotTree tree = SlotTree::standard();
    clsEXE exe;
    builder::openProject(exe, dir.file("buddy/p.MKu"), tree);
    EXPECT_EQ(tree.node(6).tag, dir.file("shared/w.wav"));
    tree.node(9).tag = dir.file("buddy/art/new.wav"); // chosen inside the folder
    tree.node(10).tag = dir.file("other/x.wav");      // outside it
    // Saved back to the same file, paths that were read as relative are written back the same way.
    // A new path inside the folder is made relative (buddy/art/new.wav is written as art/new.wav),
    // and a path outside the folder is written in full.
    ASSERT_TRUE(builder::saveProject(exe, dir.file("buddy/p.MKu"), tree));
    const std::string written = dir.read("buddy/p.MKu");
    for (const std::string line :
         {"6=../shared/w.wav\n", "7=art/a.wav\n", "8=/abs/b.wav\n", "9=art/new.wav\n"})
        EXPECT_NE(written.find(line), std::string::npos) << line;
    EXPECT_NE(written.find("10=" + dir.file("other/x.wav") + "\n"), std::string::npos);
    // Saved elsewhere, a relative path would lead elsewhere: it is written in full there.
    ASSERT_TRUE(builder::saveProject(exe, dir.file("buddy/art/p2.MKu"), tree));
    const std::string elsewhere = dir.read("buddy/art/p2.MKu");
    // Seen from buddy/art/, the shared file lies outside the folder and is written in full, while
    // buddy/art/a.wav becomes a.wav.
    EXPECT_NE(elsewhere.find("6=" + dir.file("shared/w.wav") + "\n"), std::string::npos);
    EXPECT_NE(elsewhere.find("7=a.wav\n"), std::string::npos);
}
