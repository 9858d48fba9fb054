// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TestBuddy.h"

#include "FrmMain.h"
#include "MdlMain.h"

#include "platform/NativePath.h"
#include "platform/VbError.h"
#include "platform/fake/FakePlatform.h"
#include "platform/tests/TempFolder.h"

#include <QApplication>
#include <filesystem>
#include <fstream>

// The program with fakes for every platform service and a program folder of its own, in which
// a start of the buddy module unpacks the test buddy.
class Runtime {
public:
    Runtime() {
        app();
        platform::overrideProgramFolder(dir.path().string());
        std::filesystem::create_directories(buddies());
        writeModule("Ravenelle.exe");
        fakes.process.onStart = [this](const platform::fake::FakeProcess::Started& s) {
            if (!std::filesystem::is_regular_file(s.program))
                throw platform::VbError::standard(platform::vberr::FileNotFound);
            testbuddy::writeBuddy(buddies(), description);
            return moduleEnd;
        };
    }
    ~Runtime() { mallowkin::MdlMain::resetForTests(); }

    static QApplication& app() {
        // A test program with its own main() already holds the application object.
        if (auto* running = qobject_cast<QApplication*>(QCoreApplication::instance()))
            return *running;
        static int argc = 1;
        static char name[] = "core_tests";
        static char* argv[] = {name, nullptr};
        static QApplication instance(argc, argv);
        return instance;
    }

    std::string buddies() const { return dir.file("Buddies"); }
    std::string path(const std::string& relative) const { return dir.file(relative); }
    void writeModule(const std::string& name) const { put("Buddies/" + name, "#!/bin/sh\n"); }
    // Writes a file, making its folders.
    void put(const std::string& relative, const std::string& bytes = "x") const {
        std::filesystem::create_directories(std::filesystem::path(dir.file(relative)).parent_path());
        dir.write(relative, bytes);
    }

    QString setting(const QString& section, const QString& key) {
        return fakes.settings.read("Mallowkin", section, key, "<absent>");
    }
    void store(const QString& section, const QString& key, const QString& value) {
        fakes.settings.write("Mallowkin", section, key, value);
    }

    // Runs Startup; true when it ended the program (the fake's end unwinds to here).
    bool startup(const QString& commandLine = {}) {
        try {
            mallowkin::MdlMain::Startup(commandLine);
            return false;
        } catch (const platform::fake::EndedNow&) {
            return true;
        }
    }
    bool shutdown() {
        try {
            mallowkin::MdlMain::frmMain().Form_Unload();
        } catch (const platform::fake::EndedNow&) {
            return true;
        }
        return false;
    }

    std::string debugLog() const { return dir.read("Debug.log"); }
    bool hasDebugLog() const { return std::filesystem::exists(dir.file("Debug.log")); }

    platform::fake::FakePlatform fakes;
    TempFolder dir;
    testbuddy::Description description;
    std::optional<platform::ProcessExit> moduleEnd = platform::ProcessExit{};
};
