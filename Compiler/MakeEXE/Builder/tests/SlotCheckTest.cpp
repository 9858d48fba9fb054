// SPDX-License-Identifier: GPL-3.0-or-later
#include "SlotCheck.h"
#include "MediaFixtures.h"
#include "StatusMessages.h"

#include "Compiler/MakeEXE/Extractor/tests/ModuleFixture.h"

#include "platform/tests/TempFolder.h"

#include <QImage>
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

using builder::SlotTree;

namespace {

// A standard tree whose picture slots hold 6x4 GIFs and whose sound slots hold WAVs; the
// categories stay empty.
SlotTree completeProject(const TempFolder& dir) {
    dir.write("frame.gif", fixtures::gif(6, 4));
    dir.write("sound.wav", fixtures::wav());
    SlotTree t = SlotTree::standard();
    // Slots below 20 lie under Sounds and get the WAV; the rest get the GIF. Categories such as
    // slots 1 and 2 are skipped because they have children.
    for (int i = 1; i <= t.count(); ++i)
        if (!t.hasChildren(i))
            t.node(i).tag = dir.file(i < 20 ? "sound.wav" : "frame.gif");
    return t;
}

// Turns problems into comparable strings, prefixing each warning so that it can be told apart from
// an error.
std::vector<std::string> lines(const std::vector<builder::SlotProblem>& problems) {
    std::vector<std::string> out;
    for (const auto& p : problems)
        out.push_back((p.warning ? "warning " : "") + p.line());
    return out;
}

} // namespace

// A place joins the texts of a node's ancestors and its own text with " › ", from the root down. A
// root node is named by its own text alone.
TEST(SlotCheck, NamesEachSlotByItsPlaceInTheTree) {
    const SlotTree tree = SlotTree::standard();
    EXPECT_EQ(builder::placeOf(tree, 31), "Images \u203a Standing \u203a Blink \u203a 3");
    EXPECT_EQ(builder::placeOf(tree, 12), "Sounds \u203a Events \u203a Ani");
    EXPECT_EQ(builder::placeOf(tree, 50), "Images \u203a Garden \u203a Flowers \u203a -3");
    EXPECT_EQ(builder::placeOf(tree, 2), "Images");
}

TEST(SlotCheck, ListsEveryProblemWithItsSlotAndFile) {
    TempFolder dir;
    dir.write("note.txt", "not a picture, not a sound");
    // A real PNG saved under a .gif name, so the check must go by the file's content, not its
    // extension.
    QImage png(6, 4, QImage::Format_RGB32);
    png.fill(Qt::green);
    png.save(QString::fromStdString(dir.file("png.gif")), "PNG");
    dir.write("small.gif", fixtures::gif(5, 4));
    // A GIF cut to its first 20 bytes.
    dir.write("cut.gif", fixtures::gif(6, 4).substr(0, 20));
    // A FIFO named like a WAV file, which the check is expected to report as not a regular file.
    ASSERT_EQ(::mkfifo(dir.file("fifo.wav").c_str(), 0600), 0);
    // An MP3 from the source tree; the case that uses it expects no problem in a sound slot.
    const std::string about = std::string(MK_SOURCE_DIR) + "/Core/resources/About.mp3";
    const std::string images = "Images \u203a ";
    struct Case {
        const char* what;
        std::function<void(SlotTree&)> change;
        std::vector<std::string> expected;
    };
    // Each case changes a complete project and lists the lines it expects, in order, each cut
    // before the decoder's bracketed reason.
    const Case cases[] = {
        {"complete", [](SlotTree&) {}, {}},
        {"an MP3 in a sound slot", [&](SlotTree& t) { t.node(15).tag = about; }, {}},
        {"a file given to a category is only looked up",
         [&](SlotTree& t) { t.node(1).tag = dir.file("note.txt"); },
         {}},
        {"a leaf without a file",
         [](SlotTree& t) { t.node(72).tag.clear(); },
         {images + "Misc \u203a Sleep: has no file"}},
        {"a deleted file",
         [&](SlotTree& t) { t.node(40).tag = dir.file("deleted.gif"); },
         {images + "Sitting \u203a Breathe \u203a 4: " + dir.file("deleted.gif") +
          " is missing, moved or deleted"}},
        {"a FIFO",
         [&](SlotTree& t) { t.node(6).tag = dir.file("fifo.wav"); },
         {"Sounds \u203a Window \u203a 1: " + dir.file("fifo.wav") + " is not a regular file"}},
        {"a frame of another size is a warning",
         [&](SlotTree& t) { t.node(31).tag = dir.file("small.gif"); },
         {"warning " + images + "Standing \u203a Blink \u203a 3: " + dir.file("small.gif") +
          " is 5x4, the standing rest frame is 6x4: the buddy will jump on screen"}},
        {"flowers may have any size", [&](SlotTree& t) { t.node(50).tag = dir.file("small.gif"); }, {}},
        {"everything at once, in slot order",
         [&](SlotTree& t) {
             // The changes are made from the highest slot to the lowest, but the expected lines
             // come in slot order (9, 12, 13, 30, 31, 62), so the report must follow slot order
             // rather than the order of the changes.
             t.node(62).tag = dir.file("small.gif");
             t.node(31).tag = dir.file("png.gif");
             t.node(30).tag = dir.file("cut.gif");
             t.node(13).tag = dir.file("note.txt");
             t.node(12).tag = dir.file("frame.gif");
             t.node(9).tag.clear();
         },
         {"Sounds \u203a Click \u203a 1: has no file",
          "Sounds \u203a Events \u203a Ani: " + dir.file("frame.gif") + " is not a sound that plays",
          "Sounds \u203a Events \u203a Annoy: " + dir.file("note.txt") + " is not a sound that plays",
          images + "Standing \u203a Blink \u203a 2: " + dir.file("cut.gif") +
              " does not decode as a GIF picture",
          images + "Standing \u203a Blink \u203a 3: " + dir.file("png.gif") + " is not a GIF picture",
          "warning " + images + "Garden \u203a Right \u203a 5: " + dir.file("small.gif") +
              " is 5x4, the standing rest frame is 6x4: the buddy will jump on screen"}},
    };
    for (const Case& c : cases) {
        // Every case starts from a fresh complete project; the shared files are rewritten with the
        // same contents each time.
        SlotTree tree = completeProject(dir);
        c.change(tree);
        const auto problems = builder::checkSlots(tree);
        std::vector<std::string> found = lines(problems);
        // The decoders' own reasons follow in brackets; the test holds to what is ours.
        for (std::string& f : found)
            if (const auto cut = f.find(" ("); cut != std::string::npos)
                f.erase(cut);
        EXPECT_EQ(found, c.expected) << c.what;
        // An expected line counts as an error unless it starts with "warning "; rfind with
        // position 0 tests only for that prefix.
        int errors = 0;
        for (const auto& e : c.expected)
            errors += e.rfind("warning ", 0) != 0;
        EXPECT_EQ(builder::errorCount(problems), errors) << c.what;
        // A problem's sound flag must be set exactly when its place lies under Sounds.
        for (const auto& p : problems)
            EXPECT_EQ(p.sound, p.place.rfind("Sounds", 0) == 0) << p.line();
    }
}

// failedTest puts a heading before the first problem's line and adds a count of further problems
// when that count is nonzero; failedTestHeading names images, sounds or both.
TEST(SlotCheck, AFailedCheckIsHeadedByWhatFailedIt) {
    struct Case {
        std::string text;
        std::string expected;
    } cases[] = {
        {builder::msg::failedTest("Images \u203a Misc \u203a Sleep: has no file", false, 0),
         "Failed image test: Images \u203a Misc \u203a Sleep: has no file"},
        {builder::msg::failedTest("Sounds \u203a Click \u203a 1: has no file", true, 2),
         "Failed sound test: Sounds \u203a Click \u203a 1: has no file (and 2 more problems)"},
        {builder::msg::failedTestHeading(true, false), "Failed image test: "},
        {builder::msg::failedTestHeading(false, true), "Failed sound test: "},
        {builder::msg::failedTestHeading(true, true), "Failed image and sound test: "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, c.expected);
}

TEST(SlotCheck, RefusesAPictureThatDoesNotDecodeWholeAndAFileNoBuddyCanHold) {
    TempFolder dir;
    const int blink = 29; // Images › Standing › Blink › 1: not the rest frame
    struct Case {
        std::string what;
        int slot;
        std::string bytes;
        std::string expected; // the problem's line up to the decoder's own reason
    };
    std::vector<Case> cases;
    // One case per undecodable picture. The three expected reasons are set by position, so the
    // fixture's order matters and it must hold at least three pictures.
    for (const auto& bad : fixture::undecodablePictures())
        cases.push_back({bad.what, blink, bad.bytes, ""});
    cases[0].expected = "does not decode as a GIF picture";
    cases[1].expected = "is not a GIF picture";
    cases[2].expected = "has a size of 65535 x 65535 pixels";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SlotTree tree = completeProject(dir);
        dir.write("bad.gif", c.bytes);
        tree.node(c.slot).tag = dir.file("bad.gif");
        const auto problems = builder::checkSlots(tree);
        // Only the one bad slot is reported, since every other slot holds a valid file.
        ASSERT_EQ(problems.size(), 1u);
        // Position 0 means the line must begin with the place, the path and our reason; whatever
        // the decoder adds after that is left free.
        EXPECT_EQ(
            problems[0].line().rfind(
                "Images \u203a Standing \u203a Blink \u203a 1: " + dir.file("bad.gif") + " " + c.expected, 0),
            0u)
            << problems[0].line();
        EXPECT_EQ(builder::errorCount(problems), 1);
    }

    // A file larger than any a buddy reads is refused in any slot, a category's too, unread.
    SlotTree tree = completeProject(dir);
    // An empty file grown by resize_file, so it reaches one byte over the limit without any bytes
    // being written.
    dir.write("huge.bin", "");
    std::filesystem::resize_file(dir.file("huge.bin"), extractor::LargestSlotFileBytes + 1);
    // Slot 1 is the Sounds category. A file given to a category is otherwise only looked up, yet
    // an oversized one is still refused.
    tree.node(1).tag = dir.file("huge.bin");
    EXPECT_EQ(lines(builder::checkSlots(tree)),
              std::vector<std::string>{
                  "Sounds: " + dir.file("huge.bin") + " is " +
                  std::to_string(extractor::LargestSlotFileBytes + 1) + " bytes, more than the " +
                  std::to_string(extractor::LargestSlotFileBytes) + " bytes a file of a buddy can have"});
}
