// SPDX-License-Identifier: GPL-3.0-or-later
#include "BatchMode.h"

#include <gtest/gtest.h>

using Mode = builder::CommandLine::Mode;

// Each case lists the arguments after the program's name and the mode expected. A case's project,
// folder and output are checked only in the mode that uses them. An option batch mode does not
// know, such as -style, leaves the windows mode; -h after --compile still asks for help; --compile
// and --output are needed together, in either order, and nothing may follow them.
TEST(CommandLine, BatchOptionsAreReadBeforeAnyWindow) {
    struct Case {
        std::vector<const char*> args;
        Mode mode;
        std::string project, output;
    };
    const Case cases[] = {
        {{}, Mode::Windows, "", ""},
        {{"-style", "fusion"}, Mode::Windows, "", ""},
        {{"b.MKu"}, Mode::Windows, "b.MKu", ""},
        {{"--help"}, Mode::Help, "", ""},
        {{"--compile", "x", "-h"}, Mode::Help, "", ""},
        {{"--compile", "b.MKu", "--output", "b.exe"}, Mode::Compile, "b.MKu", "b.exe"},
        {{"--output", "b.exe", "--compile", "b.MKu"}, Mode::Compile, "b.MKu", "b.exe"},
        {{"--compile", "b.MKu"}, Mode::Wrong, "", ""},
        {{"--output", "b.exe"}, Mode::Wrong, "", ""},
        {{"--compile"}, Mode::Wrong, "", ""},
        {{"--compile", "b.MKu", "--output", "b.exe", "extra"}, Mode::Wrong, "", ""},
        {{"--from-folder", "dir", "--output", "p.MKu"}, Mode::FromFolder, "", "p.MKu"},
        {{"--from-folder", "dir"}, Mode::Wrong, "", ""},
        {{"--from-folder", "dir", "--compile", "b.MKu", "--output", "p.MKu"}, Mode::Wrong, "", ""},
    };
    for (const Case& c : cases) {
        // argv starts with the program's name, as main receives it, so the parser reads the cases'
        // arguments from index 1.
        std::vector<const char*> argv{"Builder"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const auto line = builder::parseCommandLine(int(argv.size()), argv.data());
        EXPECT_EQ(line.mode, c.mode) << argv.size();
        if (c.mode == Mode::Windows) {
            EXPECT_EQ(line.project, c.project);
        }
        if (c.mode == Mode::FromFolder) {
            EXPECT_EQ(line.folder, "dir");
            EXPECT_EQ(line.output, c.output);
        }
        if (c.mode == Mode::Compile) {
            EXPECT_EQ(line.project, c.project);
            EXPECT_EQ(line.output, c.output);
        }
        // A wrong line is checked only for having some error text, not for its words.
        if (c.mode == Mode::Wrong) {
            EXPECT_FALSE(line.error.empty());
        }
    }
}
