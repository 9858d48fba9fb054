// SPDX-License-Identifier: GPL-3.0-or-later
// A buddy from five blink frames: batch mode fills the rest, and the Extractor unpacks it whole.
#include "FillTable.h"
#include "MediaFixtures.h"
#include "SlotCheck.h"
#include "SlotTable.h"

#include "platform/tests/TempFolder.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Runs the built Builder and Extractor programs as child processes to test the --fill-missing
// path. A folder holding only the five standing blink frames is turned into a project with
// --from-folder, compiled with --compile, then unpacked again. start runs a program in a given
// folder and returns its exit code and standard error. blinkFrame makes frames of one size whose
// bytes differ, and expectedSource names the frame, or the silence, that each unpacked asset must
// equal. A second test shows that the fill refuses to run without the rest frame.
struct Outcome {
    int exitCode = -1;
    std::string errors;
};

Outcome start(const char* program, const QStringList& args, const std::string& folder) {
    QProcess p;
    p.setWorkingDirectory(QString::fromStdString(folder));
    p.start(QString::fromLatin1(program), args);
    // Waits up to 60 seconds. A timeout or a crash returns the default Outcome, whose exitCode of
    // -1 fails every check for 0 or 1 below instead of letting the test hang.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return {};
    return {p.exitCode(), p.readAllStandardError().toStdString()};
}

// Blink frame n of the maker: one size, and bytes of its own (the second colour differs).
std::string blinkFrame(int n) {
    std::string gif = fixtures::gif(6, 4);
    // Writes 0x00, 0x10 … 0x40 for n = 0 to 4, so the five frames share a size but differ in
    // bytes, and a copy of the wrong frame fails the byte-for-byte check.
    gif[16] = char(0x10 * n);
    return gif;
}

// The file each unpacked asset must be byte for byte, by the fill table, when the maker gave
// the five standing blink frames only: an asset of the tree and the frame it comes from, or -1
// for Builder's silence.
int expectedSource(std::string_view asset) {
    // A prefix longer than the asset is cut short by substr and just compares unequal.
    const auto starts = [&](std::string_view prefix) { return asset.substr(0, prefix.size()) == prefix; };
    if (starts("Sounds/"))
        return -1;
    if (starts("Images/Normal/Blink/") || starts("Images/Sit/Blink/"))
        return asset[asset.size() - 5] - '0'; // ".../3.gif": the standing frame of that number
    return 0; // breathing, garden, walk, fly-in, clock and sleep: the rest frame
}

} // namespace

TEST(BatchFill, FiveBlinkFramesMakeAWholeBuddyOnlyWhenAskedTo) {
    struct Case {
        const char* what;
        bool fillProject, fillCompile, compiles;
    };
    // Only the last case leaves both flags off; the first three show that a fill asked for at
    // either step, or at both, yields the same whole module.
    const Case cases[] = {
        {"the project marks the empty slots and the compile fills them", true, true, true},
        {"the project marks them; the compile follows the marks", true, false, true},
        {"a project without marks, filled at the compile", false, true, true},
        {"without the flag the compile fails and lists the slots", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        std::filesystem::create_directories(dir.file("Face/Images/Normal/Blink"));
        std::filesystem::create_directories(dir.file("out"));
        for (int n = 0; n < 5; ++n)
            dir.write("Face/Images/Normal/Blink/" + std::to_string(n) + ".gif", blinkFrame(n));

        QStringList fromFolder = {"--from-folder", "Face", "--output", "Face/face.MKu"};
        if (c.fillProject)
            fromFolder << "--fill-missing";
        // The project step succeeds in all four cases and reports the 51 empty slots whether it
        // fills them or not.
        const Outcome project = start(BUILDER_PROGRAM, fromFolder, dir.path().string());
        ASSERT_EQ(project.exitCode, 0) << project.errors;
        EXPECT_NE(project.errors.find("(51 slots without a file"), std::string::npos) << project.errors;

        QStringList compile = {"--compile", "Face/face.MKu", "--output", "out/face.exe"};
        if (c.fillCompile)
            compile << "--fill-missing";
        const Outcome compiled = start(BUILDER_PROGRAM, compile, dir.path().string());
        if (!c.compiles) {
            EXPECT_EQ(compiled.exitCode, 1);
            EXPECT_NE(compiled.errors.find("Failed image and sound test: 51 problems, nothing written"),
                      std::string::npos)
                << compiled.errors;
            const builder::SlotTree tree = builder::SlotTree::standard();
            // Every slot that has an asset and lies outside the standing blink folder must be
            // named as having no file; slots with an empty asset are skipped.
            for (const extractor::Slot& slot : extractor::slotTable()) {
                if (slot.asset.empty() || slot.asset.starts_with("Images/Normal/Blink/"))
                    continue;
                EXPECT_NE(compiled.errors.find(builder::placeOf(tree, slot.index) + ": has no file"),
                          std::string::npos)
                    << slot.tree;
            }
            EXPECT_FALSE(std::filesystem::exists(dir.file("out/face.exe")));
            continue;
        }
        ASSERT_EQ(compiled.exitCode, 0) << compiled.errors;
        EXPECT_NE(compiled.errors.find("Filled 51 empty slots"), std::string::npos) << compiled.errors;

        const Outcome unpacked = start(EXTRACTOR_PROGRAM, {"out/face.exe", "-Extract"}, dir.path().string());
        ASSERT_EQ(unpacked.exitCode, 0) << unpacked.errors;
        // Each slot with an asset must come back as a regular file equal to its source: a blink
        // frame copy, or Builder's silent WAV for a sound.
        for (const extractor::Slot& slot : extractor::slotTable()) {
            if (slot.asset.empty())
                continue;
            const std::string asset(slot.asset);
            ASSERT_TRUE(std::filesystem::is_regular_file(dir.file("out/" + asset))) << asset;
            const int from = expectedSource(asset);
            const std::string expected = from < 0 ? builder::silentWav() : blinkFrame(from);
            EXPECT_TRUE(dir.read("out/" + asset) == expected) << asset << " is not its source's copy";
        }
    }
}

TEST(BatchFill, WithoutTheRestFrameThereIsNothingToFillFrom) {
    TempFolder dir;
    std::filesystem::create_directories(dir.file("Face/Images/Normal/Blink"));
    // With only frame 1 present, the fill has no rest frame to copy from, so the project step
    // fails and writes no project file.
    dir.write("Face/Images/Normal/Blink/1.gif", blinkFrame(1));
    const Outcome project =
        start(BUILDER_PROGRAM, {"--from-folder", "Face", "--output", "Face/face.MKu", "--fill-missing"},
              dir.path().string());
    EXPECT_EQ(project.exitCode, 1);
    EXPECT_NE(project.errors.find("the standing rest frame Images/Normal/Blink/0.gif is missing"),
              std::string::npos)
        << project.errors;
    EXPECT_FALSE(std::filesystem::exists(dir.file("Face/face.MKu")));

    // A hand-written project that names only slot 29 checks the same rule on the compile side:
    // --fill-missing still fails and names the empty rest-frame slot.
    dir.write("face.MKu", "[Nodes]\n29=Face/Images/Normal/Blink/1.gif\n");
    const Outcome compiled =
        start(BUILDER_PROGRAM, {"--compile", "face.MKu", "--output", "face.exe", "--fill-missing"},
              dir.path().string());
    EXPECT_EQ(compiled.exitCode, 1);
    EXPECT_NE(compiled.errors.find("Blink \u203a 0: has no file"), std::string::npos) << compiled.errors;
    EXPECT_FALSE(std::filesystem::exists(dir.file("face.exe")));
}
