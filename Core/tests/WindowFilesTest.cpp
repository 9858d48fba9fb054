// SPDX-License-Identifier: GPL-3.0-or-later
// The files the menu's windows open, with something else standing where each goes: a FIFO would
// hold the program for good if it were opened the ordinary way (the target carries a ctest
// TIMEOUT, so a hang fails the case), and a link must lead nowhere: it is neither followed nor
// removed, and what it points at keeps its bytes.
#include "AboutWindows.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace mallowkin;

namespace {

namespace fs = std::filesystem;

// What stands at `path` itself: "FIFO", "link", "folder", "file" or "".
std::string kindAt(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return "";
    return S_ISFIFO(st.st_mode)  ? "FIFO"
           : S_ISLNK(st.st_mode) ? "link"
           : S_ISDIR(st.st_mode) ? "folder"
                                 : "file";
}

struct Planted {
    const char* kind;  // as kindAt names it
    const char* why;   // as the message names it
    bool danglingLink; // a link to nothing yet, which a careless write would create
};
const Planted Things[] = {
    {"FIFO", "a FIFO", false},
    {"link", "a symbolic link", false},
    {"link", "a symbolic link", true},
    {"folder", "a folder", false},
};

// Puts a thing of `what`'s kind at `path`; links lead to `victim`.
void plant(const Planted& what, const std::string& path, const std::string& victim) {
    if (std::string(what.kind) == "FIFO")
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    else if (std::string(what.kind) == "folder")
        fs::create_directory(path);
    else
        fs::create_symlink(victim, path);
}

} // namespace

TEST(WindowFiles, AboutLeavesWhatStandsWhereItsFilesGoAndOpensWithoutThatPart) {
    const struct {
        const char* file;
        const char* lead;
    } files[] = {{"Credits.txt", "The credits are not shown: "}, {"About.mp3", "The music is not played: "}};
    for (const auto& f : files) {
        for (const Planted& thing : Things) {
            SCOPED_TRACE(std::string(f.file) + ", " + thing.why + (thing.danglingLink ? " to nothing" : ""));
            AboutWindows rt;
            const std::string path = rt.path(std::string("transient/") + f.file);
            const std::string victim = rt.path("victim.txt");
            if (!thing.danglingLink)
                rt.put("victim.txt", "the user's words");
            plant(thing, path, victim);

            FrmMenu::load()->mnuabout_Click();
            ASSERT_TRUE(FrmAbout::loaded()) << "the window opens";
            ASSERT_EQ(rt.messages().size(), 1u);
            EXPECT_EQ(rt.messages()[0].toStdString(),
                      f.lead + ("'" + path + "' is " + thing.why + ", not a regular file"));
            EXPECT_EQ(rt.fakes.dialogs.shown[0].title, " About");
            const bool creditsRefused = std::string(f.file) == "Credits.txt";
            EXPECT_EQ(FrmAbout::instance()->scroller().lines().empty(), creditsRefused);
            EXPECT_EQ(FrmAbout::instance()->Timer1.enabled(), !creditsRefused);
            const bool played = std::find_if(rt.fakes.sound.commands.begin(), rt.fakes.sound.commands.end(),
                                             [](const std::string& c) { return c.rfind("play ", 0) == 0; }) !=
                                rt.fakes.sound.commands.end();
            EXPECT_EQ(played, creditsRefused) << "the music plays unless its place is taken";

            FrmAbout::unload();
            EXPECT_EQ(kindAt(path), thing.kind) << "still there after the window closed";
            if (thing.danglingLink)
                EXPECT_FALSE(fs::exists(victim)) << "nothing was made through the link";
            else
                EXPECT_EQ(rt.dir.read("victim.txt"), "the user's words");
            MdlMain::resetForTests();
        }
    }
}

TEST(WindowFiles, OptionsOpensWithoutTheLoginEntryWhenItIsNoRegularFile) {
    for (const Planted& thing : Things) {
        if (std::string(thing.kind) == "link")
            continue; // a link in the user's own configuration is theirs to make: it is followed
        SCOPED_TRACE(thing.why);
        Windows rt;
        const QString entry = rt.fakes.startup.entryFile("Mallowkin");
        fs::create_directories(fs::path(entry.toStdString()).parent_path());
        plant(thing, entry.toStdString(), {});

        FrmSettings* f = FrmSettings::load();
        ASSERT_NE(f, nullptr) << "the window opens";
        EXPECT_EQ(FrmSettings::checkValue(f->Check2), 0);
        ASSERT_EQ(rt.messages().size(), 1u);
        EXPECT_EQ(rt.messages()[0].toStdString(),
                  "Whether Mallowkin starts when you log in cannot be read: Path/File access error: '" +
                      entry.toStdString() + "' is " + thing.why + ", not a regular file");
        f->Apply(); // the box is clear: the entry would be removed, were it one
        EXPECT_EQ(kindAt(entry.toStdString()), thing.kind);
        FrmSettings::unload();
    }
}
