// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/NativePath.h"

#include <gtest/gtest.h>

#include <unistd.h>

TEST(NativePath, MixedSeparatorsNameTheSameFolders) {
    // Backslashes and slashes both become slashes, so a leading backslash gives an absolute path.
    EXPECT_EQ(platform::nativePath("\\Buddies\\Images\\Normal/Blink/0.gif"), "/Buddies/Images/Normal/Blink/0.gif");
    EXPECT_EQ(platform::nativePath("plain"), "plain");
}

TEST(NativePath, ProgramFolderIsWhereTheProgramLiesAndCanBeOverridden) {
    char exe[4096] = {};
    // readlink does not add a terminating NUL. The buffer starts zeroed and one byte is held back,
    // so exe always ends in a NUL.
    ASSERT_GT(readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
    std::string expected(exe);
    // Cutting from the last slash leaves the folder that holds the executable.
    expected.erase(expected.rfind('/'));
    EXPECT_EQ(platform::programFolder(), expected);

    // The override ends in a slash, and the expected paths show that no slash is doubled.
    platform::overrideProgramFolder("/tmp/prog/");
    EXPECT_EQ(platform::inProgramFolder("\\Buddies\\Settings.ini"), "/tmp/prog/Buddies/Settings.ini");
    EXPECT_EQ(platform::inProgramFolder("Debug.log"), "/tmp/prog/Debug.log");
}
