// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModuleReader.h"
#include "GifPicture.h"
#include "ModuleFixture.h"

#include "platform/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using extractor::ModuleError;
using extractor::readModule;

namespace {

std::string sampleModule(std::size_t records = extractor::SlotCount) {
    TempFolder dir;
    fixture::writeSampleModule(dir.file("m.exe"), records);
    return dir.read("m.exe");
}

} // namespace

TEST(ReadModule, GivesBackEverySlotsFileInOrder) {
    const auto records = readModule(sampleModule());
    for (int i = 1; i <= int(extractor::SlotCount); ++i)
        EXPECT_EQ(records[std::size_t(i - 1)], fixture::sampleFile(i)) << "slot " << i;
}

TEST(ReadModule, EmptyFilesAndLongFramedFilesSitSideBySide) {
    TempFolder dir;
    fixture::writeModule(dir.file("m.exe"), [](int i) {
        return i == 1 ? std::string() : i == 2 ? std::string(65534, 'x') : std::string(size_t(i), char(i));
    });
    const auto records = readModule(dir.read("m.exe"));
    EXPECT_EQ(records[0], "");
    EXPECT_EQ(records[1], std::string(65534, 'x')); // record text of 65,535 bytes: the long framing
    EXPECT_EQ(records[71], std::string(72, char(72)));
}

TEST(ReadModule, NamesEachFaultAndItsOffset) {
    const std::string good = sampleModule();
    const std::string recordsOnly = good.substr(35);
    const std::size_t lastRecord = good.size() - (4 + 1 + fixture::sampleFile(72).size());
    std::string noBar = good;
    noBar[35 + 4] = '#';
    // The last record long enough for the long framing: 0xFFFF, then its length in 4 bytes.
    TempFolder dir;
    fixture::writeModule(dir.file("long.exe"),
                         [](int i) { return i == 72 ? std::string(70000, 'L') : fixture::sampleFile(i); });
    const std::string longLast = dir.read("long.exe");
    const std::size_t longRecord = longLast.size() - (8 + 70001);

    struct Case {
        const char* name;
        std::string bytes;
        const char* fault;
        std::uint64_t offset;
    };
    const Case cases[] = {
        {"empty file", "", "truncated header", 0},
        {"truncated header", good.substr(0, 10), "truncated header", 10},
        {"wrong header", "Mallowkin Buddy Film" + good.substr(20), "wrong header", 19},
        {"no marker", good.substr(0, 24) + recordsOnly, "no start marker", 24},
        {"marker cut off", good.substr(0, 30), "no start marker", 24},
        {"record length past the end", good.substr(0, good.size() - 3), "runs past the end", lastRecord},
        {"71 records", sampleModule(71), "only 71 of its 72 records", lastRecord},
        {"record without its bar", noBar, "record 1 (Sounds) does not start with \"|\"", 35},
        {"frame cut inside", good.substr(0, lastRecord + 2), "ends inside the frame of record 72",
         lastRecord},
        {"bytes after the last record", good + "xyz", "3 unexpected bytes", good.size()},
        {"cut inside a long length", longLast.substr(0, longRecord + 6),
         "the file ends inside the 4-byte length of record 72 (Images/Misc/Sleep) (behind its long-length "
         "mark 0xFFFF): only 2 of its 4 bytes remain",
         longRecord},
        {"long length past the end", longLast.substr(0, longRecord + 8 + 100),
         "record 72 (Images/Misc/Sleep) announces 70001 bytes but only 100 remain", longRecord},
    };
    for (const Case& c : cases) {
        try {
            readModule(c.bytes);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const ModuleError& e) {
            EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << c.name << ": " << e.what();
            EXPECT_EQ(e.offset(), c.offset) << c.name << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find("at offset " + std::to_string(c.offset)), std::string::npos)
                << c.name;
        }
    }
}

TEST(FuzzSeeds, AreInputsTheProgramsTakeWhole) {
    auto seed = [](const std::string& name) {
        std::ifstream in(MK_SOURCE_DIR "/fuzz/seeds/" + name, std::ios::binary);
        EXPECT_TRUE(in) << name;
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // The module seed is the one Builder writes for a tree without files.
    TempFolder dir;
    fixture::writeModule(dir.file("m.exe"), [](int) { return std::string(); });
    EXPECT_TRUE(seed("fuzz_module/empty-slots.exe") == dir.read("m.exe"));
    EXPECT_EQ(readModule(dir.read("m.exe")), extractor::ModuleRecords{});
    // The picture seed lacks the signature, which the target puts in front.
    const extractor::PictureSize picture =
        extractor::decodedGifSize("GIF89a" + seed("fuzz_gif/one-pixel.gif"));
    EXPECT_EQ(picture.width, 1);
    EXPECT_EQ(picture.height, 1);
}
