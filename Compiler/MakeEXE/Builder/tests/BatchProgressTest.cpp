// SPDX-License-Identifier: GPL-3.0-or-later
// Batch mode's report on a terminal: the progress is one line, written over as the files go in.
#include "BatchMode.h"
#include "MediaFixtures.h"
#include "SlotTree.h"

#include "platform/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace {

// A project whose every slot without slots below it names a small sound or picture.
void writeProject(const TempFolder& dir) {
    dir.write("f.gif", fixtures::gif(6, 4));
    dir.write("s.wav", fixtures::wav());
    const builder::SlotTree tree = builder::SlotTree::standard();
    std::string project = "[Mallowkin Builder]\nVersion=1\n[Nodes]\n";
    for (int i = 1; i <= tree.count(); ++i)
        project += std::to_string(i) + "=" +
                   (tree.hasChildren(i) ? ""
                    : tree.isSound(i)   ? dir.file("s.wav")
                                        : dir.file("f.gif")) +
                   "\n";
    dir.write("b.MKu", project);
}

} // namespace

TEST(BatchProgress, OnATerminalTheProgressIsOneLineWrittenOver) {
    TempFolder dir;
    writeProject(dir);
    std::ostringstream messages;
    ASSERT_EQ(builder::compileInBatch(dir.file("b.MKu"), dir.file("b.exe"), messages, true), 0)
        << messages.str();
    std::string expected = "Checking images\n";
    for (int i = 1; i <= 72; ++i)
        expected += "\r" + std::to_string(i) + " / 72 files done";
    expected += "\nDone\nEXE created! The buddy module is at " + dir.file("b.exe") + " (72 files, " +
                std::to_string(std::filesystem::file_size(dir.file("b.exe"))) + " bytes)\n";
    EXPECT_EQ(messages.str(), expected);

    // Off a terminal the same compile leaves the progress out.
    std::ostringstream piped;
    ASSERT_EQ(builder::compileInBatch(dir.file("b.MKu"), dir.file("b.exe"), piped, false), 0);
    EXPECT_EQ(piped.str(), "Checking images\nDone\n" + expected.substr(expected.find("EXE created!")));

    // A refusal before any file is one line of its own.
    std::ostringstream refused;
    std::filesystem::create_directory(dir.file("taken.exe"));
    EXPECT_EQ(builder::compileInBatch(dir.file("b.MKu"), dir.file("taken.exe"), refused, true), 1);
    EXPECT_EQ(refused.str(), "Checking images\n" + std::string("Refused target: ") + dir.file("taken.exe") +
                                 " is not a regular file\n");
}
