// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModuleFixture.h"
#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace fs = std::filesystem;
using fixture::listing;
using fixture::ProgramRun;

namespace {

// Runs the built Extractor as a separate process, so the exit status and error text are exactly
// what a user would get; scratch goes to runProgram and stays apart from each folder whose listing
// is checked.
ProgramRun runExtractor(const std::vector<std::string>& args, const TempFolder& scratch) {
    return fixture::runProgram(EXTRACTOR_BINARY, args, scratch);
}

} // namespace

// A sample module of every slot is unpacked beside itself: slot 71 must come back unchanged at
// Images/Rnd/Time.gif, and a Settings.ini description must appear next to it.
TEST(ExtractorProgram, UnpacksAModuleAndExitsZero) {
    TempFolder scratch, root;
    const std::string module = root.file("Sample.exe");
    fixture::writeSampleModule(module);
    const ProgramRun run = runExtractor({module, "-Extract"}, scratch);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(root.read("Images/Rnd/Time.gif"), fixture::sampleFile(71));
    EXPECT_TRUE(fs::exists(root.path() / "Settings.ini"));
}

// One damaged module per fault, named after it: each is refused with a message naming the fault
// and its offset, a non-zero exit, and nothing written beside it.
TEST(ExtractorProgram, DamagedModulesWriteNothing) {
    // Both reference modules live in scratch, away from the case folders; short.exe stops after 71
    // records, so its size is the offset where record 72 starts in good.exe.
    TempFolder scratch;
    fixture::writeSampleModule(scratch.file("good.exe"));
    fixture::writeSampleModule(scratch.file("short.exe"), 71);
    const std::string good = scratch.read("good.exe");
    const std::size_t lastRecord = scratch.read("short.exe").size();

    struct Case {
        const char* fixture;
        std::string bytes;
        std::string message;
    };
    // Record 72 announces its file plus the '|' that writeModule puts before each one,
    // sampleFile(72).size() + 1 bytes, so cutting good's last byte leaves exactly one byte fewer
    // than announced; the no-marker case drops the bytes right behind the 24 header bytes, where
    // the start marker was written.
    const Case cases[] = {
        {"truncated-header.exe", good.substr(0, 20),
         "truncated header: the file ends after 20 of the 24 header bytes at offset 20"},
        {"wrong-header.exe", "MZ" + good.substr(2), // a Windows program: differs from byte 1 on
         "wrong header: this is not a buddy module (expected \"Mallowkin Buddy File\") at offset 1"},
        {"no-marker.exe", good.substr(0, 24) + good.substr(35),
         "no start marker \"[Start]\" behind the header at offset 24"},
        {"record-length-past-the-end.exe", good.substr(0, good.size() - 1),
         "record 72 (Images/Misc/Sleep) announces " + std::to_string(fixture::sampleFile(72).size() + 1) +
             " bytes but only " + std::to_string(fixture::sampleFile(72).size()) +
             " remain: its length runs past the end at offset " + std::to_string(lastRecord)},
        {"71-records.exe", scratch.read("short.exe"),
         "the module holds only 71 of its 72 records: the file ends before record 72 (Images/Misc/Sleep) at "
         "offset " +
             std::to_string(lastRecord)},
    };
    // Each case gets a fresh folder so the listing can prove nothing beside the module was
    // written; the whole error text, with its single trailing newline, must match.
    for (const Case& c : cases) {
        TempFolder root;
        root.write(c.fixture, c.bytes);
        const ProgramRun run = runExtractor({root.file(c.fixture), "-Extract"}, scratch);
        EXPECT_EQ(run.status, 1) << c.fixture;
        EXPECT_EQ(run.err, "Extractor: " + root.file(c.fixture) + ": " + c.message + "\n") << c.fixture;
        EXPECT_EQ(listing(root.path()), std::set<std::string>{c.fixture}) << c.fixture;
    }
}

// Opening a FIFO with no writer for reading would block, so its case checks that the Extractor
// refuses it by its type; usage faults exit 2, unreadable modules exit 1, and only the start of
// the error text is compared.
TEST(ExtractorProgram, WrongUsageAndMissingModules) {
    TempFolder scratch;
    ASSERT_EQ(::mkfifo(scratch.file("fifo.exe").c_str(), 0600), 0);
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string errStart;
    };
    const Case cases[] = {
        {{}, 2, "Usage: Extractor MODULE -Extract"},
        {{scratch.file("a.exe")}, 2, "Usage:"},
        {{"-Extract"}, 2, "Usage:"},
        {{scratch.file("a.exe"), scratch.file("b.exe"), "-Extract"}, 2, "Usage:"},
        {{scratch.file("none.exe"), "-Extract"},
         1,
         "Extractor: " + scratch.file("none.exe") + ": the buddy module"},
        {{scratch.path().string(), "-Extract"},
         1,
         "Extractor: " + scratch.path().string() + ": the buddy module"},
        {{scratch.file("fifo.exe"), "-Extract"},
         1,
         "Extractor: " + scratch.file("fifo.exe") + ": the buddy module cannot be read: '" +
             scratch.file("fifo.exe") + "' is a FIFO, not a regular file"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = runExtractor(c.args, scratch);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_TRUE(run.err.starts_with(c.errStart)) << run.err;
    }
}
