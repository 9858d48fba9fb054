// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClsIniFile.h"

#include "platform/VbError.h"
#include "platform/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using tansy::ClsIniFile;
using tansy::GeneralValue;
using tansy::Texts;

namespace {
ClsIniFile on(const std::string& path) {
    ClsIniFile ini;
    ini.setFile(path);
    return ini;
}
} // namespace

TEST(ClsIniFile, ValuesAreTextAndMissingOnesEmpty) {
    TempFolder dir;
    ClsIniFile ini = on(dir.file("s.ini"));
    EXPECT_EQ(ini.GetValue("Time", "Top"), GeneralValue(std::string()));

    ini.WriteValue("Time", "Top", std::int16_t(1));
    ini.WriteValue("Time", "Left", std::string());
    ini.WriteValue("Info", "FlyIn", true);
    ini.WriteValue("Info", "Ratio", 2.5);
    EXPECT_EQ(ini.GetValue("Time", "Top"), GeneralValue(std::string("1")));
    EXPECT_EQ(ini.GetValue("Time", "Left"), GeneralValue(std::string()));
    EXPECT_EQ(ini.GetValue("Info", "FlyIn"), GeneralValue(std::string("True")));
    EXPECT_EQ(ini.GetValue("Info", "Ratio"), GeneralValue(std::string("2.5")));
    EXPECT_EQ(ini.GetValue("Nope", "Top"), GeneralValue(std::string()));

    ini.WriteValue("Big", "v", std::string(5000, 'q'));
    EXPECT_EQ(std::get<std::string>(ini.GetValue("Big", "v")).size(), 4095u);
}

TEST(ClsIniFile, ValueWithoutTextFormRaisesAndWritesNothing) {
    TempFolder dir;
    dir.write("s.ini", "[A]\nx=1\n");
    ClsIniFile ini = on(dir.file("s.ini"));
    for (const GeneralValue& bad : {GeneralValue(tansy::Null{}), GeneralValue(Texts{"a"})}) {
        EXPECT_THROW(ini.WriteValue("A", "x", bad), platform::VbError);
        EXPECT_EQ(dir.read("s.ini"), "[A]\nx=1\n");
    }
}

TEST(ClsIniFile, SectionsAndKeysEndWithAnEmptyElement) {
    TempFolder dir;
    dir.write("s.ini", "[S]\na=1\nb=2\n[E]\n");
    const ClsIniFile ini = on(dir.file("s.ini"));
    EXPECT_EQ(ini.GetSection("S"), GeneralValue(Texts{"a=1", "b=2", ""}));
    EXPECT_EQ(ini.GetSectionKeys("s"), GeneralValue(Texts{"a", "b", ""}));
    EXPECT_EQ(ini.GetSection("E"), GeneralValue(Texts{}));
    EXPECT_EQ(ini.GetSectionKeys("Missing"), GeneralValue(Texts{}));
}

TEST(ClsIniFile, TwoObjectsOnOneFileSeeEachOthersWrites) {
    TempFolder dir;
    ClsIniFile a = on(dir.file("s.ini")), b = on(dir.file("s.ini"));
    a.WriteValue("S", "k", std::string("one"));
    EXPECT_EQ(b.GetValue("S", "k"), GeneralValue(std::string("one")));
    b.WriteValue("S", "k", std::int32_t(-7));
    EXPECT_EQ(a.GetValue("S", "k"), GeneralValue(std::string("-7")));
}

TEST(ClsIniFile, KeysThatCouldNotBeReadBackAreRefused) {
    TempFolder dir;
    dir.write("s.ini", "[S]\na=1\n");
    ClsIniFile ini = on(dir.file("s.ini"));
    const std::pair<const char*, bool> cases[] = {
        {"a=b", true}, {"=", true},     {";x", true},  {" ;x", true},
        {"[x", true},  {"\t[x]", true}, {"x;", false}, {"x[1]", false},
    };
    for (const auto& [key, refused] : cases) {
        try {
            ini.WriteValue("S", key, std::string("v"));
            EXPECT_FALSE(refused) << key << " was written";
            EXPECT_EQ(ini.GetValue("S", key), GeneralValue(std::string("v"))) << key;
        } catch (const platform::VbError& e) {
            EXPECT_TRUE(refused) << key << ": " << e.description();
            EXPECT_EQ(e.number(), 5) << key;
        }
    }
    EXPECT_EQ(ini.GetValue("S", "a"), GeneralValue(std::string("1")));
    EXPECT_EQ(dir.read("s.ini"), "[S]\na=1\nx;=v\nx[1]=v\n");
}

TEST(ClsIniFile, WritersOnOneFileLoseNoUpdate) {
    // Each writer has an object of its own and writes its own keys; every one lands.
    constexpr int Writers = 8, Keys = 60;
    auto writeKeys = [](const std::string& file, int writer) {
        ClsIniFile ini = on(file);
        for (int k = 0; k < Keys; ++k)
            ini.WriteValue("S", "w" + std::to_string(writer) + "k" + std::to_string(k), std::int32_t(k));
    };
    using Run = std::function<void(const std::string&)>;
    const std::pair<const char*, Run> cases[] = {
        {"threads",
         [&](const std::string& file) {
             std::vector<std::thread> threads;
             for (int w = 0; w < Writers; ++w)
                 threads.emplace_back(writeKeys, file, w);
             for (std::thread& t : threads)
                 t.join();
         }},
        {"processes",
         [&](const std::string& file) {
             std::vector<pid_t> children;
             for (int w = 0; w < Writers; ++w) {
                 const pid_t child = ::fork();
                 if (child == 0) {
                     writeKeys(file, w);
                     ::_exit(0);
                 }
                 children.push_back(child);
             }
             for (pid_t child : children) {
                 int status = 0;
                 ASSERT_EQ(::waitpid(child, &status, 0), child);
                 EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
             }
         }},
    };
    for (const auto& [writers, run] : cases) {
        SCOPED_TRACE(writers);
        TempFolder dir;
        run(dir.file("s.ini"));
        const ClsIniFile ini = on(dir.file("s.ini"));
        for (int w = 0; w < Writers; ++w)
            for (int k = 0; k < Keys; ++k)
                EXPECT_EQ(ini.GetValue("S", "w" + std::to_string(w) + "k" + std::to_string(k)),
                          GeneralValue(std::to_string(k)));
    }
}
