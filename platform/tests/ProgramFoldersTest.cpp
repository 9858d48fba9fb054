// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ProgramFolders.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const platform::InstallLayout Layout{"bin", "libexec/mallowkin", "share/mallowkin"};

// Builds an Environment lookup from a fixed map. The lambda owns the map through its move-capture,
// so it outlives the argument. A name missing from the map reads as an empty string, so an absent
// variable and an empty one look the same to decideFolders.
platform::Environment environment(std::map<std::string, std::string> values) {
    return [values = std::move(values)](const char* name) {
        const auto it = values.find(name);
        return it == values.end() ? std::string() : it->second;
    };
}

// One row of expected results for a program location.
struct Expected {
    bool portable;
    std::string helpers, data, userData, state, temp; // relative to the test folder; "" = the program folder
};

TEST(ProgramFolders, DecidesFromWhereTheProgramLies) {
    TempFolder dir;
    const std::string root = dir.path().string();
    // Each program location gets the neighbours that decide its case. dist has Buddies beside it,
    // the usr prefix has share/mallowkin/Buddies, and build/tests and opt/bin have no data folder
    // at all.
    for (const char* folder : {"dist/Buddies", "usr/bin", "usr/libexec/mallowkin",
                               "usr/share/mallowkin/Buddies", "build/tests", "opt/bin"})
        fs::create_directories(dir.file(folder));
    // Every XDG folder points inside the temporary tree, so no case can reach the real home
    // folder.
    const auto env = environment({{"HOME", root + "/home"},
                                  {"XDG_DATA_HOME", root + "/data"},
                                  {"XDG_STATE_HOME", root + "/state"},
                                  {"XDG_RUNTIME_DIR", root + "/run"}});
    // An installed program takes its helpers and data from the prefix above bin or libexec. User
    // data, state and temp come from the XDG folders, each with "Mallowkin" appended.
    const Expected installed{
        false,          "usr/libexec/mallowkin", "usr/share/mallowkin", "data/Mallowkin", "state/Mallowkin",
        "run/Mallowkin"};
    // Portable rows keep every folder in the program folder except temp, which still goes under
    // XDG_RUNTIME_DIR.
    const struct {
        const char* program;
        Expected expected;
    } cases[] = {
        {"dist", {true, "", "", "", "", "run/Mallowkin"}},        // a build's program folder
        {"usr/bin", installed},                                   // the programs a user starts
        {"usr/libexec/mallowkin", installed},                     // the helpers they start
        {"build/tests", {true, "", "", "", "", "run/Mallowkin"}}, // no prefix, no Buddies: as ever
        {"opt/bin", {true, "", "", "", "", "run/Mallowkin"}},     // a bin/ with no data beside it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        const std::string program = dir.file(c.program);
        const platform::ProgramFolders f = platform::decideFolders(program, Layout, env);
        // Maps "" to the program folder, so a portable row reads as "everything here".
        const auto in = [&](const std::string& relative) {
            return relative.empty() ? program : dir.file(relative);
        };
        EXPECT_EQ(f.portable, c.expected.portable);
        EXPECT_EQ(f.program, program);
        EXPECT_EQ(f.helpers, in(c.expected.helpers));
        EXPECT_EQ(f.data, in(c.expected.data));
        EXPECT_EQ(f.userData, in(c.expected.userData));
        EXPECT_EQ(f.state, in(c.expected.state));
        EXPECT_EQ(f.temp, in(c.expected.temp));
    }
}

TEST(ProgramFolders, UserFoldersFallBackToTheHomeFolder) {
    TempFolder dir;
    fs::create_directories(dir.file("usr/bin"));
    fs::create_directories(dir.file("usr/share/mallowkin"));
    // Relative XDG folders are to be ignored, as unset ones.
    const auto env =
        environment({{"HOME", dir.file("home")}, {"XDG_DATA_HOME", "data"}, {"TMPDIR", "/var/tmp"}});
    // XDG_DATA_HOME is relative and the other XDG folders are unset, so all three fall back.
    // userData becomes HOME/.local/share/Mallowkin and state becomes HOME/.local/state/Mallowkin.
    // temp becomes TMPDIR plus "Mallowkin-" and the uid, e.g. /var/tmp/Mallowkin-1000 for uid
    // 1000.
    const platform::ProgramFolders f = platform::decideFolders(dir.file("usr/bin"), Layout, env);
    EXPECT_EQ(f.userData, dir.file("home/.local/share/Mallowkin"));
    EXPECT_EQ(f.state, dir.file("home/.local/state/Mallowkin"));
    EXPECT_EQ(f.temp, "/var/tmp/Mallowkin-" + std::to_string(::getuid()));
}

TEST(ProgramFolders, AReadOnlyProgramFolderKeepsItsDataAndWritesElsewhere) {
    // Root's writes ignore the mode bits, so a read-only folder cannot be made for it.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into a read-only folder";
    TempFolder dir;
    fs::create_directories(dir.file("copy/Buddies"));
    ::chmod(dir.file("copy").c_str(), 0555);
    // The folder has Buddies beside nothing but is mode 0555. It is not portable, yet its data is
    // still read from it, and user data goes to XDG_DATA_HOME.
    const platform::ProgramFolders f =
        platform::decideFolders(dir.file("copy"), Layout, environment({{"XDG_DATA_HOME", dir.file("data")}}));
    ::chmod(dir.file("copy").c_str(), 0755);
    EXPECT_FALSE(f.portable);
    EXPECT_EQ(f.data, dir.file("copy"));
    EXPECT_EQ(f.userData, dir.file("data/Mallowkin"));
}

TEST(ProgramFolders, PathsGoToTheFolderOfTheirKind) {
    TempFolder dir;
    platform::ProgramFolders f;
    f.portable = false;
    f.program = dir.file("bin");
    f.helpers = dir.file("libexec");
    f.data = dir.file("share");
    f.userData = dir.file("data");
    f.state = dir.file("state");
    f.temp = dir.file("run");
    // Both.exe lies in both data folders, Ravenelle.exe only in the installed one, and Mine.exe
    // only in the user's.
    fs::create_directories(dir.file("share/Buddies/Images"));
    fs::create_directories(dir.file("data/Buddies"));
    for (const char* file : {"share/Buddies/Ravenelle.exe", "share/Buddies/Both.exe", "data/Buddies/Both.exe",
                             "data/Buddies/Mine.exe"})
        dir.write(file, "x");

    // Literals may use backslashes, slashes or a mix. A Buddies file is looked up in user data
    // first, then in installed data, and a missing one goes to user data. A Buddies folder always
    // goes to user data. Debug.log goes to state, Credits.txt and About.mp3 to temp, the .rcc file
    // and /Images and /Sounds to installed data, and bare helper names to helpers.
    const struct {
        const char* literal;
        const char* expected; // relative to the test folder
    } cases[] = {
        {"\\Buddies\\Ravenelle.exe", "share/Buddies/Ravenelle.exe"}, // only installed
        {"Buddies/Both.exe", "data/Buddies/Both.exe"},               // the user's wins
        {"\\Buddies\\Mine.exe", "data/Buddies/Mine.exe"},            // only the user's
        {"\\Buddies\\Settings.ini", "data/Buddies/Settings.ini"},    // nowhere yet: to be written
        {"\\Buddies\\Images\\Normal/Blink/0.gif", "data/Buddies/Images/Normal/Blink/0.gif"},
        {"\\Buddies\\", "data/Buddies/"},
        {"Buddies", "data/Buddies"},
        {"\\Buddies\\Images\\", "data/Buddies/Images/"}, // a folder to clear: never the installed one
        {"Debug.log", "state/Debug.log"},
        {"\\Credits.txt", "run/Credits.txt"},
        {"\\About.mp3", "run/About.mp3"},
        {"\\Mallowkin.rcc", "share/Mallowkin.rcc"}, // the music it is written from
        {"Extractor", "libexec/Extractor"},
        {"SoundPlayer", "libexec/SoundPlayer"},
        {"/Images/Blink/0.gif", "share/Images/Blink/0.gif"},
        {"/Sounds/chime.wav", "share/Sounds/chime.wav"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::resolveInFolders(f, c.literal), dir.file(c.expected)) << c.literal;
    // The folders written to are made, for the user only.
    struct stat st {};
    // Resolving a temp or state path creates that folder. The temp folder's mode must be exactly
    // 0700.
    ASSERT_EQ(::stat(dir.file("run").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(fs::is_directory(dir.file("state")));

    // Once portable, Buddies files and logs resolve into the program folder itself.
    f.portable = true;
    EXPECT_EQ(platform::resolveInFolders(f, "\\Buddies\\Ravenelle.exe"),
              dir.file("bin/Buddies/Ravenelle.exe"));
    EXPECT_EQ(platform::resolveInFolders(f, "Debug.log"), dir.file("bin/Debug.log"));
    // Transient files stay in the private folder: a program folder is no place to write them.
    EXPECT_EQ(platform::resolveInFolders(f, "\\Credits.txt"), dir.file("run/Credits.txt"));
}

// The temp folder is made world-writable. resolveInFolders must pick another parent for
// Credits.txt and create it with mode 0700.
TEST(ProgramFolders, ASharedTemporaryFolderThatIsNotTheUsersOwnIsNotUsed) {
    TempFolder dir;
    platform::ProgramFolders f;
    f.portable = false;
    f.temp = dir.file("Mallowkin-shared");
    fs::create_directories(f.temp);
    ::chmod(f.temp.c_str(), 0777); // someone else could put anything in it
    const std::string credits = platform::resolveInFolders(f, "Credits.txt");
    EXPECT_NE(fs::path(credits).parent_path(), fs::path(f.temp));
    struct stat st {};
    ASSERT_EQ(::stat(fs::path(credits).parent_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // The substitute folder is removed by hand, as it need not lie under the test folder.
    fs::remove_all(fs::path(credits).parent_path());
}

} // namespace
