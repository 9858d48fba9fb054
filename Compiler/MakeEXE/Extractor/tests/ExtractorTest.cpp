// SPDX-License-Identifier: GPL-3.0-or-later
#include "Extractor.h"
#include "ModuleFixture.h"
#include "ProgramRun.h"

#include "platform/ProfileApi.h"
#include "platform/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sys/stat.h>

namespace fs = std::filesystem;
using extractor::extractModule;
using extractor::slotTable;
using fixture::listing;

namespace {

// A Buddies folder holding the sample module.
struct BuddiesFolder {
    // root must stay declared first: members are built in declaration order, and buddies and
    // module are computed from it.
    TempFolder root;
    fs::path buddies = root.path() / "Buddies";
    std::string module = (buddies / "Sample.exe").string();

    // Each test starts from a Buddies folder that holds only the sample module with all its
    // records.
    BuddiesFolder() {
        fs::create_directories(buddies);
        fixture::writeSampleModule(module);
    }
    // Reads a file under Buddies whole, in binary; a missing file reads as an empty string.
    std::string read(const std::string& relative) const {
        std::ifstream in(buddies / relative, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Settings.ini is read through the profile API; '<missing>' tells an absent key apart from one
    // that is present but empty, such as Words.
    std::string value(const char* section, const char* key) const {
        char buffer[256];
        GetPrivateProfileStringA(section, key, "<missing>", buffer, sizeof buffer,
                                 (buddies / "Settings.ini").c_str());
        return buffer;
    }
};

} // namespace

TEST(Extract, EverySlotReachesItsAssetPathByteForByte) {
    BuddiesFolder f;
    // Settling first lets the run record what it unpacked, so .Extractor.unpacked belongs in the
    // expected listing.
    ASSERT_TRUE(fixture::settle(f.module));
    extractModule(f.module);

    std::set<std::string> expected{"Sample.exe", "Settings.ini", "Images", "Sounds", ".Extractor.unpacked"};
    for (const auto& slot : slotTable()) {
        if (slot.asset.empty())
            continue;
        EXPECT_EQ(f.read(std::string(slot.asset)), fixture::sampleFile(slot.index)) << slot.tree;
        // Adds the asset and each folder above it: Images/Rnd/Time.gif also adds Images/Rnd and
        // Images.
        for (fs::path p = slot.asset; !p.empty(); p = p.parent_path())
            expected.insert(p.string());
    }
    // Category records leave no file behind, nor does the staging folder; the run's record of what
    // it unpacked stays.
    EXPECT_EQ(listing(f.buddies), expected);
}

TEST(Extract, DerivesTheDescriptionFromThePicturesAndTheCloseSound) {
    BuddiesFolder f;
    extractModule(f.module);
    // Both picture values are 15 times the 150 x 180 rest frame: 2250 and 2700.
    EXPECT_EQ(f.value("Picture", "Width"), "2250"); // 150 px rest frame
    EXPECT_EQ(f.value("Picture", "Height"), "2700");
    EXPECT_EQ(f.value("Time", "Top"), "42");  // (100 - 15) / 2 on the 120 x 100 clock picture
    EXPECT_EQ(f.value("Time", "Left"), "35"); // (120 - 49) / 2
    EXPECT_EQ(f.value("Dock", "Height"), "0");
    EXPECT_EQ(f.value("Misc", "ShutDownTime"), "500"); // a 300 ms close sound still gets the minimum
    // Words is present with an empty value, not missing.
    EXPECT_EQ(f.value("Misc", "Words"), "");
    EXPECT_EQ(f.value("Info", "FlyIn"), "True");
}

TEST(Extract, ShutDownTimeFollowsALongCloseSoundAndFallsBackForAnUnreadableOne) {
    // ShutDownTime follows the close sound's length: wav(13000) at 8000 bytes a second lasts 1625
    // ms, above the 500 minimum, while "noise" has no WAVE header and falls back to 500.
    const int close = extractor::slotOfAsset(extractor::asset::CloseSound);
    // The same sound whose header claims one byte a second: 13000 s, waited for 10 s at the most.
    std::string crawling = fixture::wav(13000);
    // Bytes 28 to 31 of the fixture's WAVE header hold the byte rate, after RIFF, its size, WAVE,
    // the fmt chunk header, format, channels and sample rate.
    crawling.replace(28, 4, std::string("\x01\0\0\0", 4));
    for (const auto& [closeSound, expected] :
         {std::pair{fixture::wav(13000), "1625"}, {std::string("noise"), "500"}, {crawling, "10000"}}) {
        const std::string& sound = closeSound; // a lambda may not capture a structured binding in C++20
        BuddiesFolder f;
        // Only the close sound's slot is replaced; every other record stays the sample's.
        fixture::writeModule(f.module, [&](int i) { return i == close ? sound : fixture::sampleFile(i); });
        extractModule(f.module);
        EXPECT_EQ(f.value("Misc", "ShutDownTime"), expected);
    }
}

TEST(Extract, ADescriptionBesideTheModuleIsCopiedAsItIs) {
    BuddiesFolder f;
    // The CRLF line ends and the leading comment must survive, which only a byte-for-byte copy
    // keeps.
    const std::string own = "; Sample\r\n[Misc]\r\nWords=Mail|Music\r\nShutDownTime=900\r\n";
    std::ofstream(f.buddies / "Sample.ini", std::ios::binary) << own;
    extractModule(f.module);
    EXPECT_EQ(f.read("Settings.ini"), own);
    // The description's path swaps the module's extension, whatever its case, for .ini, and
    // appends .ini when there is none.
    EXPECT_EQ(extractor::descriptionPathOf("/p/Buddies/Sample.EXE"), "/p/Buddies/Sample.ini");
    EXPECT_EQ(extractor::descriptionPathOf("/p/Buddies/Sample"), "/p/Buddies/Sample.ini");
}

TEST(Extract, RefusesBeforeWritingAnything) {
    const int rest = extractor::slotOfAsset(extractor::asset::RestFrame);
    const int clock = extractor::slotOfAsset(extractor::asset::ClockPicture);
    const int blink = extractor::slotOfAsset("Images/Normal/Blink/1.gif");
    struct Case {
        std::string name;
        int slot; // the slot whose file is replaced by `bytes`, or 0
        std::string bytes;
        bool fifoDescription;
        std::string message;
    };
    // The 10-byte case is only a GIF signature and a screen of 65535 x 65535, so it fails at
    // decoding rather than at the signature.
    std::vector<Case> cases = {
        {"rest frame is no GIF", rest, "not a picture", false,
         "record 28 (Images/Standing/Blink/0), the picture Images/Normal/Blink/0.gif, is not a GIF picture"},
        {"clock picture is no GIF", clock, "not a picture", false,
         "record 71 (Images/Misc/Time), the picture Images/Rnd/Time.gif, is not a GIF picture"},
        {"rest frame is a 10-byte header of 65535 x 65535", rest,
         "GIF89a" + fixture::le16(65535) + fixture::le16(65535), false,
         "record 28 (Images/Standing/Blink/0), the picture Images/Normal/Blink/0.gif, does not decode as a "
         "GIF picture"},
        {"description is a FIFO", 0, "", true, "Sample.ini' is a FIFO, not a regular file"},
    };
    // Any picture of the module, not only those the description is derived from.
    for (const auto& bad : fixture::undecodablePictures())
        cases.push_back({std::string(bad.what) + " as Blink 1", blink, bad.bytes, false,
                         "record 29 (Images/Standing/Blink/1), the picture Images/Normal/Blink/1.gif, "});
    // Each case compares only a substring of the message, since the undecodable pictures differ in
    // what follows the record name.
    for (const Case& c : cases) {
        BuddiesFolder f;
        // Slot 0 matches no record, as slot indexes start at 1, so the FIFO case keeps every
        // sample file.
        fixture::writeModule(f.module, [&](int i) { return i == c.slot ? c.bytes : fixture::sampleFile(i); });
        if (c.fifoDescription) {
            // Made after the module is written, so that the description beside it is a FIFO, which
            // the run must refuse as no regular file.
            ASSERT_EQ(::mkfifo((f.buddies / "Sample.ini").c_str(), 0600), 0);
        }
        // Taken after all setup, so the later comparison proves the failed run created and removed
        // nothing.
        const auto before = listing(f.buddies);
        // Only std::runtime_error counts as a refusal; any other exception escapes and fails the
        // test.
        try {
            extractModule(f.module);
            ADD_FAILURE() << c.name << ": extracted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
        }
        EXPECT_EQ(listing(f.buddies), before) << c.name;
    }
}

TEST(Extract, ReplacesThePreviousBuddysFiles) {
    BuddiesFolder f;
    // The old frame is longer than the new one, so a write that did not truncate would leave its
    // tail behind.
    fs::create_directories(f.buddies / "Images/Normal/Blink");
    std::ofstream(f.buddies / "Images/Normal/Blink/0.gif")
        << "old buddy, a much longer file than the new one";
    std::ofstream(f.buddies / "Settings.ini") << "[Picture]\nWidth=1\nExtra=kept?\n";
    extractModule(f.module);
    EXPECT_EQ(f.read("Images/Normal/Blink/0.gif"), fixture::sampleFile(28));
    EXPECT_EQ(f.value("Picture", "Width"), "2250");
    EXPECT_EQ(f.value("Picture", "Extra"), "<missing>"); // a fresh description, not a merge
}

TEST(Extract, NeverWritesThroughASymbolicLink) {
    struct Case {
        const char* name;
        const char* link;   // relative to Buddies, pointing into the outside folder
        const char* target; // inside the outside folder
        bool extracts;
    };
    // Links to folders abort the run; links to files are replaced by regular files while the
    // target outside keeps "precious". An empty target makes the link point at the outside folder
    // itself.
    const Case cases[] = {
        {"a linked folder is refused", "Images", "", false},
        {"a linked sub-folder is refused", "Images/Rnd", "", false},
        {"a linked description file is replaced, not written through", "Settings.ini", "victim.ini", true},
        {"a linked asset file is replaced, not written through", "Sounds/open.wav", "victim.wav", true},
    };
    for (const Case& c : cases) {
        BuddiesFolder f;
        const fs::path outside = f.root.path() / "outside";
        fs::create_directories(outside);
        fs::path target = outside;
        if (*c.target) {
            target /= c.target;
            std::ofstream(target) << "precious";
        }
        // Makes the folders the link needs, such as Sounds for Sounds/open.wav, so the link is the
        // only odd entry.
        fs::create_directories((f.buddies / c.link).parent_path());
        fs::create_symlink(target, f.buddies / c.link);

        bool extracted = true;
        try {
            extractModule(f.module);
        } catch (const std::runtime_error& e) {
            extracted = false;
            EXPECT_NE(std::string(e.what()).find("is a symbolic link"), std::string::npos)
                << c.name << e.what();
        }
        EXPECT_EQ(extracted, c.extracts) << c.name;
        if (*c.target) {
            EXPECT_FALSE(fs::is_symlink(f.buddies / c.link)) << c.name;
            std::ifstream in(target);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious") << c.name;
        }
        // The outside folder must hold only the file made there, or nothing, so no unpacked file
        // went through a link.
        EXPECT_EQ(listing(outside).size(), *c.target ? 1u : 0u) << c.name;
        // Whether the run succeeded or failed, no staging folder named .Extractor-... may remain.
        for (const auto& name : listing(f.buddies))
            EXPECT_FALSE(name.starts_with(".Extractor-")) << c.name << ": staging folder left behind";
    }
}

TEST(Extract, ATakenPlaceFailsCleanly) {
    struct Case {
        const char* name;
        const char* folder; // made in the Buddies folder before the run
        const char* file;   // a file made there, or nullptr
        const char* message;
    };
    // One folder stands where a sound file goes and one file where a folder goes; both must stop
    // the run before any folder is created.
    const Case cases[] = {
        {"a folder where a sound belongs", "Sounds/close.wav", nullptr,
         "is in the way: it is a folder, not a file"},
        {"a file where a folder belongs", "Images/Sit", "Images/Sit/Blink",
         "is in the way: it is not a folder"},
    };
    for (const Case& c : cases) {
        BuddiesFolder f;
        fs::create_directories(f.buddies / c.folder);
        if (c.file)
            std::ofstream(f.buddies / c.file) << "mine";
        const auto before = listing(f.buddies);
        try {
            extractModule(f.module);
            ADD_FAILURE() << c.name << ": extracted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
        }
        // Not even the folders on the way were made.
        EXPECT_EQ(listing(f.buddies), before) << c.name;
    }
}

// A module named Settings, in either case, would find its own output as its description; neither a
// stale Settings.ini there nor a Sample.ini linked to it may be copied.
TEST(Extract, AModuleNamedSettingsNeverReadsItsOwnOutput) {
    struct Case {
        const char* name;
        const char* module;
        const char* link; // a description beside the module that links to the output, or nullptr
    };
    const Case cases[] = {
        {"Settings.exe", "Settings.exe", nullptr},
        {"Settings.EXE", "Settings.EXE", nullptr},
        {"a description linked to the output", "Sample.exe", "Sample.ini"},
    };
    for (const Case& c : cases) {
        BuddiesFolder f;
        const fs::path module = f.buddies / c.module;
        fixture::writeSampleModule(module.string());
        std::ofstream(f.buddies / "Settings.ini") << "[Picture]\nWidth=1\nHeight=1\n"; // a stale one
        if (c.link)
            fs::create_symlink("Settings.ini", f.buddies / c.link);
        extractModule(module.string());
        // 2250 can come only from derivation; the stale file says 1.
        EXPECT_EQ(f.value("Picture", "Width"), "2250") << c.name; // derived from the rest frame
        EXPECT_EQ(f.value("Info", "FlyIn"), "True") << c.name;
    }
}
