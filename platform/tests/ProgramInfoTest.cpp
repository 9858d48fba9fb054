// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ProgramInfo.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

// answerInfoRequest looks at every argument after the name for an exact "--help" or "--version".
// The first one found is printed to `out` and gives status 0. Otherwise nothing is printed and
// nullopt tells the caller to go on.
TEST(ProgramInfo, HelpAndVersionAnswerFromAnywhereInTheArguments) {
    const struct {
        std::vector<const char*> args; // after the program's name
        std::optional<int> status;
        const char* printed;
    } cases[] = {
        {{"--version"}, 0, "Buddy 2.1.0\n"},
        {{"debug", "--help"}, 0, "Usage: Buddy\n"},
        {{"--help", "--version"}, 0, "Usage: Buddy\n"}, // the first one asked answers
        {{"debug", "remove"}, std::nullopt, ""},
        {{"-version", "help", "--helpful"}, std::nullopt, ""}, // whole words only
        {{}, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        std::vector<const char*> argv{"Buddy"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        char* printed = nullptr;
        std::size_t length = 0;
        // open_memstream gathers the output in a malloc'd buffer. `printed` and `length` are only
        // final after fclose, which is why fclose comes before the comparison.
        std::FILE* out = open_memstream(&printed, &length);
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(platform::answerInfoRequest(int(argv.size()), argv.data(), "Buddy", "2.1.0",
                                              "Usage: Buddy\n", out),
                  c.status)
            << argv.size();
        std::fclose(out);
        EXPECT_EQ(std::string(printed, length), c.printed);
        std::free(printed);
    }
}
