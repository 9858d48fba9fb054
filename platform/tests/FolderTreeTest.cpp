// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FolderTree.h"

#include "TempFolder.h"

#include <functional>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// A buddy tree beside a folder of the user's own that links inside the tree point to.
struct Trees {
    // Checks that FolderTree's removeFiles, removeFolder and removeAll act only below the root and
    // take "\" or "/" as separators. They treat a symbolic link as a link: the link itself may be
    // removed, but it is never passed through. Trees builds a Buddies tree beside a Pictures
    // folder, and link() places links in the tree that point into Pictures. After each removal,
    // expectOutsideWhole confirms that Pictures lost nothing.
    TempFolder temp;
    fs::path root = temp.path() / "Buddies";
    fs::path outside = temp.path() / "Pictures";

    Trees() {
        for (const char* file : {"Pictures/holiday.gif", "Pictures/Normal/Breathe/0.gif",
                                 "Pictures/Rnd/Fly.gif", "Buddies/Settings.ini", "Buddies/Sounds/open.wav"})
            put(file);
    }
    // Creates any missing parent folders before writing a one-byte file below the temp folder.
    void put(const std::string& relative) const {
        fs::create_directories((temp.path() / relative).parent_path());
        temp.write(relative, "x");
    }
    void link(const fs::path& target, const std::string& at) const {
        fs::create_directories((root / at).parent_path());
        fs::create_symlink(target, root / at);
    }
    // Every file of the user's folder is still there.
    void expectOutsideWhole() const {
        for (const char* file : {"holiday.gif", "Normal/Breathe/0.gif", "Rnd/Fly.gif"})
            EXPECT_TRUE(fs::is_regular_file(outside / file)) << file;
    }
};

// symlink_status does not follow links, so a link counts as present whatever its target. The
// error_code overload gives not_found for a missing path instead of throwing.
bool present(const fs::path& path) {
    std::error_code ignored;
    return fs::symlink_status(path, ignored).type() != fs::file_type::not_found;
}

} // namespace

TEST(FolderTree, ALinkedImagesFolderIsRemovedAsALinkAndItsTargetStays) {
    Trees trees;
    trees.link(trees.outside, "Images");
    platform::FolderTree tree(trees.root.string());

    // Every step of the clean-up that would pass through the link does nothing.
    EXPECT_FALSE(tree.removeFiles("Images\\Normal\\Breathe\\"));
    EXPECT_FALSE(tree.removeFolder("Images\\Normal\\Breathe\\"));
    EXPECT_FALSE(tree.removeFiles("Images\\Rnd\\"));
    EXPECT_FALSE(tree.removeFiles("Images\\"));
    trees.expectOutsideWhole();
    // The folder step takes the link itself.
    EXPECT_TRUE(tree.removeFolder("Images\\"));
    EXPECT_FALSE(present(trees.root / "Images"));
    trees.expectOutsideWhole();
    EXPECT_TRUE(fs::exists(trees.root / "Settings.ini"));
}

TEST(FolderTree, LinksFoundInsideTheTreeGoAsLinks) {
    struct Case {
        const char* what;
        const char* link; // where the link lies below the root
        bool toFolder;    // whether it points to the user's folder or to one file in it
        std::function<bool(platform::FolderTree&)> remove;
        bool linkGone;
    } cases[] = {
        {"a link to a file among the files", "Images/Rnd/Fly.gif", false,
         [](auto& t) { return t.removeFiles("Images/Rnd"); }, true},
        {"a link to a folder among the files", "Images/Rnd/Pictures", true,
         [](auto& t) { return t.removeFiles("Images/Rnd"); }, true},
        {"a link on the way to the folder", "Images/Normal", true,
         [](auto& t) { return t.removeFiles("Images/Normal/Breathe"); }, false},
        {"a link below a whole folder removed", "Images/Sit/Blink", true,
         [](auto& t) { return t.removeAll("Images"); }, true},
        {"a link as the whole folder removed", "Images", true, [](auto& t) { return t.removeAll("Images"); },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Trees trees;
        // Except when the link is Images itself, a real Images/Rnd folder holding a file is made,
        // so the link sits among real files.
        if (std::string(c.link) != "Images")
            trees.put("Buddies/Images/Rnd/Sleep.gif");
        // Points either at the whole Pictures folder or at its single file holiday.gif.
        trees.link(c.toFolder ? trees.outside : trees.outside / "holiday.gif", c.link);
        platform::FolderTree tree(trees.root.string());
        // The return value is not checked; only what is left on disk counts.
        c.remove(tree);
        // In the "on the way" case, removeFiles stops at the Normal link and leaves it; in every
        // other case the link is gone.
        EXPECT_EQ(present(trees.root / c.link), !c.linkGone);
        trees.expectOutsideWhole();
        EXPECT_TRUE(fs::is_regular_file(trees.outside / "holiday.gif"));
    }
}

TEST(FolderTree, RemovesFilesThenTheEmptyFolderAndKeepsWhatItWasNotAskedFor) {
    Trees trees;
    trees.put("Buddies/Images/Rnd/Fly.gif");
    trees.put("Buddies/Images/Rnd/Extra/keep.gif");
    platform::FolderTree tree(trees.root.string());

    // A leading separator is accepted, and only the files directly in Rnd are removed.
    EXPECT_TRUE(tree.removeFiles("\\Images\\Rnd\\"));
    EXPECT_FALSE(fs::exists(trees.root / "Images/Rnd/Fly.gif"));
    EXPECT_TRUE(fs::exists(trees.root / "Images/Rnd/Extra/keep.gif")) << "folders inside stay";
    // Extra/keep.gif remains, so the folder is not empty and stays.
    EXPECT_FALSE(tree.removeFolder("Images\\Rnd\\")) << "not empty";
    EXPECT_TRUE(fs::exists(trees.root / "Images/Rnd"));

    EXPECT_FALSE(tree.removeFiles("Images/Missing")) << "a missing folder is no success";
    // Paths that climb out of the root or contain a "." part are refused by both calls.
    for (const char* climbing : {"..", "Images/../..", "./Images"}) {
        EXPECT_FALSE(tree.removeFiles(climbing)) << climbing;
        EXPECT_FALSE(tree.removeAll(climbing)) << climbing;
    }
    EXPECT_TRUE(fs::exists(trees.root / "Settings.ini"));

    // removeAll takes Images with everything below it and leaves Sounds alone.
    EXPECT_TRUE(tree.removeAll("Images"));
    EXPECT_FALSE(present(trees.root / "Images"));
    EXPECT_TRUE(fs::exists(trees.root / "Sounds/open.wav"));
}
