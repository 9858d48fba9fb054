// SPDX-License-Identifier: GPL-3.0-or-later
// A buddy module given on the command line, as a file manager's "Open with" gives it: asked
// about, copied among the user's buddies and started as Change Buddy starts one.
#include "CoreTestSupport.h"

#include "OpenWith.h"
#include "platform/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace mallowkin;

namespace {

// A module as Builder writes it opens with these 24 bytes; what follows does not matter here,
// as the test's Extractor unpacks the test buddy whatever the module holds.
const std::string Header("Mallowkin Buddy File\r\n\0\0", 24);

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct OpenWith : ::testing::Test {
    Runtime rt;
    TempFolder downloads;

    OpenWith() { rt.put("Extractor", "#!/bin/sh\n"); }
    std::string module(const std::string& name, const std::string& rest = "records") {
        downloads.write(name, Header + rest);
        return downloads.file(name);
    }
    // Runs the start as main() does; true when it ended the program.
    bool start(const QString& commandLine, const QString& modulePath) {
        try {
            if (!MdlMain::StartWithModule(commandLine, modulePath))
                MdlMain::Startup(commandLine);
            return false;
        } catch (const platform::fake::EndedNow&) {
            return true;
        }
    }
    QString question() const {
        for (const auto& shown : rt.fakes.dialogs.shown)
            if (shown.buttons == platform::MessageButtons::YesNo)
                return shown.text;
        return {};
    }
};

} // namespace

TEST_F(OpenWith, TheModuleArgumentIsToldFromTheWordsByItsHeader) {
    const std::string debugModule = module("debug-removed.exe");
    downloads.write("notes.exe", "[Mallowkin Builder]\r\n");
    const struct {
        QStringList arguments;
        QString module;
        QString commandLine;
    } cases[] = {
        {{}, {}, {}},
        {{"debug", "remove"}, {}, "debug remove"},
        // A path holding the words is no word: only the rest is looked at.
        {{QString::fromStdString(debugModule), "remove"}, QString::fromStdString(debugModule), "remove"},
        {{QString::fromStdString(downloads.file("notes.exe"))},
         {},
         QString::fromStdString(downloads.file("notes.exe"))},
        {{QString::fromStdString(downloads.file("missing.exe"))},
         {},
         QString::fromStdString(downloads.file("missing.exe"))},
    };
    for (const auto& c : cases) {
        const MdlMain::OpenWithArguments split = MdlMain::splitOpenWith(c.arguments);
        EXPECT_EQ(split.module, c.module) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(split.commandLine, c.commandLine) << c.arguments.join(' ').toStdString();
    }
}

TEST_F(OpenWith, AYesCopiesTheModuleAmongTheBuddiesAndShowsItAsChangeBuddyDoes) {
    const std::string path = module("Corvid.exe");
    rt.fakes.dialogs.answer(platform::MessageAnswer::Yes);
    ASSERT_FALSE(start({}, QString::fromStdString(path)));
    EXPECT_NE(question().indexOf("Corvid.exe"), -1) << "the user was not asked";
    EXPECT_EQ(contents(rt.path("Buddies/Corvid.exe")), Header + "records");
    EXPECT_EQ(rt.setting("File", "EXEname"), "Corvid.exe");
    EXPECT_EQ(MdlMain::BuddyExeName, "Corvid.exe");
    EXPECT_TRUE(MdlMain::frmMain().isVisible());
}

TEST(OpenWithRefused, ANoOrAClashKeepsTheBuddyFromBeforeAndCopiesNothing) {
    const struct {
        const char* name;
        platform::MessageAnswer answer;
        const char* already; // a different module of that name among the buddies, or null
    } cases[] = {
        {"no", platform::MessageAnswer::No, nullptr},
        {"clash", platform::MessageAnswer::Yes, "another buddy"},
    };
    for (const auto& c : cases) {
        Runtime rt;
        TempFolder downloads;
        downloads.write("Corvid.exe", Header + "records");
        rt.put("Extractor", "#!/bin/sh\n");
        if (c.already)
            rt.put("Buddies/Corvid.exe", c.already);
        rt.fakes.dialogs.answer(c.answer);
        ASSERT_FALSE(MdlMain::StartWithModule({}, QString::fromStdString(downloads.file("Corvid.exe"))))
            << c.name;
        ASSERT_FALSE(rt.startup());
        EXPECT_EQ(MdlMain::BuddyExeName, "Ravenelle.exe") << c.name;
        EXPECT_NE(rt.setting("File", "EXEname"), "Corvid.exe") << c.name;
        if (c.already) {
            EXPECT_EQ(contents(rt.path("Buddies/Corvid.exe")), c.already) << c.name;
            EXPECT_NE(rt.fakes.dialogs.shown.back().text.indexOf("already among your buddies"), -1) << c.name;
        } else {
            EXPECT_FALSE(std::filesystem::exists(rt.path("Buddies/Corvid.exe"))) << c.name;
        }
    }
}

TEST_F(OpenWith, WithMallowkinRunningItSaysHowAndBringsTheRunningOneForward) {
    rt.fakes.process.runningElsewhere.push_back("Mallowkin");
    EXPECT_TRUE(start({}, QString::fromStdString(module("Corvid.exe"))));
    EXPECT_TRUE(question().isEmpty()) << "asked although nothing could change";
    ASSERT_FALSE(rt.fakes.dialogs.shown.empty());
    EXPECT_NE(rt.fakes.dialogs.shown.front().text.indexOf("already running"), -1);
    EXPECT_EQ(rt.fakes.process.asked, std::vector<std::string>{"Mallowkin"});
    EXPECT_FALSE(std::filesystem::exists(rt.path("Buddies/Corvid.exe")));
}
