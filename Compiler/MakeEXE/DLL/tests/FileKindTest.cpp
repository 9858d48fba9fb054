// SPDX-License-Identifier: GPL-3.0-or-later
// A FIFO in a file's place would block every member for good if it were opened the ordinary way:
// the test target carries a ctest TIMEOUT, so a hang fails the case instead of stalling the run.
#include "Class1.h"

#include "platform/VbError.h"
#include "platform/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

using tansy::Class1;

TEST(FileKind, EveryMemberRefusesAFifoNamingIt) {
    TempFolder dir;
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    Class1 c;
    c.setStartInfo("[Start]");
    c.setFile(fifo);
    const std::pair<const char*, std::function<void()>> members[] = {
        {"ReadInfo", [&] { c.ReadInfo(fifo); }},
        {"WriteInfo", [&] { c.WriteInfo(fifo, std::string("x")); }},
        {"GetValue", [&] { c.GetValue("S", "k"); }},
        {"WriteValue", [&] { c.WriteValue("S", "k", std::string("v")); }},
        {"GetSection", [&] { c.GetSection("S"); }},
        {"GetSectionKeys", [&] { c.GetSectionKeys("S"); }},
    };
    for (const auto& [name, call] : members) {
        try {
            call();
            ADD_FAILURE() << name << " did not refuse the FIFO";
        } catch (const platform::VbError& e) {
            EXPECT_EQ(e.number(), platform::vberr::PathFileAccess) << name;
            EXPECT_EQ(e.description(), "Path/File access error: '" + fifo + "' is a FIFO, not a regular file")
                << name;
        }
    }
    struct stat st {};
    ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the FIFO is left as it was";
}
