#include "ModuleCompiler.h"
#include "FileExists.h"
#include "ModuleHeader.h"

#include "platform/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

using builder::ModuleCompiler;
using builder::SlotTree;
using builder::StatusIcon;

namespace {

const std::string Header("Mallowkin Buddy File\r\n\0\0", 24);

struct Report {
    std::vector<std::pair<std::string, StatusIcon>> messages;
    builder::StatusSink sink() {
        return [this](const std::string& text, StatusIcon icon) { messages.emplace_back(text, icon); };
    }
    std::string last() const { return messages.empty() ? "" : messages.back().first; }
};

bool compile(const std::vector<std::string>& tags, const std::string& target, Report& report,
             int* betweens = nullptr) {
    clsEXE exe;
    return ModuleCompiler::compile(tags, target, Header, exe, report.sink(), [&] {
        if (betweens)
            ++*betweens;
    });
}

// A standard tree whose every leaf names a small file of its own; categories stay empty.
SlotTree completeProject(const TempFolder& dir) {
    SlotTree t = SlotTree::standard();
    for (int i = 1; i <= t.count(); ++i) {
        if (t.hasChildren(i))
            continue;
        const std::string name = "slot" + std::to_string(i) + ".gif";
        dir.write(name, std::string(std::size_t(i), char('a' + i % 26)));
        t.node(i).tag = dir.file(name);
    }
    return t;
}

} // namespace

TEST(ModuleHeader, IsTheTwentyFourBytesTheProgramCarries) {
    EXPECT_EQ(builder::moduleHeader(), Header);
}

TEST(ModuleCompiler, WritesHeaderMarkerAndOneRecordPerTagByteForByte) {
    TempFolder dir;
    dir.write("ten.gif", "0123456789");
    dir.write("empty.wav", "");
    Report report;
    int betweens = 0;
    ASSERT_TRUE(compile({"", dir.file("ten.gif"), dir.file("empty.wav"), dir.file("ten.gif")},
                        dir.file("m.exe"), report, &betweens));
    const std::string expected = Header + std::string("\x08\x00\x07\x00[Start]", 11) +
                                 std::string("\x08\x00\x01\x00|", 5) +            // a category: empty record
                                 std::string("\x08\x00\x0B\x00|0123456789", 15) + // 10 bytes give 15
                                 std::string("\x08\x00\x01\x00|", 5) +            // an empty file
                                 std::string("\x08\x00\x0B\x00|0123456789", 15);  // the same file again
    EXPECT_EQ(dir.read("m.exe"), expected);
    EXPECT_EQ(betweens, 4);
    const std::vector<std::pair<std::string, StatusIcon>> progress = {
        {"1 / 4 files done", StatusIcon::Progress},
        {"2 / 4 files done", StatusIcon::Progress},
        {"3 / 4 files done", StatusIcon::Progress},
        {"4 / 4 files done", StatusIcon::Progress},
        {"Done", StatusIcon::None}};
    EXPECT_EQ(report.messages, progress);
}

TEST(ModuleCompiler, KeepsEveryByteOfBinaryFiles) {
    TempFolder dir;
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(char(b));
    dir.write("bytes.gif", all);
    Report report;
    ASSERT_TRUE(compile({dir.file("bytes.gif")}, dir.file("m.exe"), report));
    EXPECT_EQ(dir.read("m.exe").substr(35 + 5), all);
}

TEST(ModuleCompiler, FramesLongRecordsWithTheFourByteLength) {
    TempFolder dir;
    struct Case {
        std::size_t fileSize;
        std::string lengthField;
    };
    // The record text is one byte longer than the file; at 65,535 the 16-bit field is full.
    const Case cases[] = {{65533, std::string("\xFE\xFF", 2)},
                          {65534, std::string("\xFF\xFF\xFF\xFF\x00\x00", 6)},
                          {70000, std::string("\xFF\xFF\x71\x11\x01\x00", 6)}};
    for (const Case& c : cases) {
        dir.write("big.wav", std::string(c.fileSize, 'w'));
        Report report;
        ASSERT_TRUE(compile({dir.file("big.wav")}, dir.file("m.exe"), report));
        const std::string module = dir.read("m.exe");
        EXPECT_EQ(module.substr(35, 2 + c.lengthField.size()), std::string("\x08\x00", 2) + c.lengthField)
            << c.fileSize;
        EXPECT_EQ(module.size(), 35 + 2 + c.lengthField.size() + 1 + c.fileSize) << c.fileSize;
    }
}

TEST(ModuleCompiler, ReplacesAnExistingTarget) {
    TempFolder dir;
    dir.write("m.exe", std::string(5000, 'o'));
    ::chmod(dir.file("m.exe").c_str(), 0444);
    Report report;
    ASSERT_TRUE(compile({""}, dir.file("m.exe"), report));
    EXPECT_EQ(dir.read("m.exe"), Header + std::string("\x08\x00\x07\x00[Start]\x08\x00\x01\x00|", 16));
}

TEST(ModuleCompiler, AFileThatCannotBeReadStopsTheRunAndRemovesThePartialTarget) {
    TempFolder dir;
    dir.write("ok.gif", "ok");
    std::filesystem::create_directory(dir.file("folder.gif"));
    for (const std::string& bad : {dir.file("gone.gif"), dir.file("*.gif"), dir.file("folder.gif")}) {
        Report report;
        EXPECT_FALSE(compile({dir.file("ok.gif"), bad, dir.file("ok.gif")}, dir.file("m.exe"), report));
        EXPECT_EQ(report.last(), "Failed to read file: " + bad);
        EXPECT_EQ(report.messages.back().second, StatusIcon::Failed);
        EXPECT_FALSE(std::filesystem::exists(dir.file("m.exe"))) << bad;
    }
}

TEST(ModuleCompiler, ATargetThatCannotBeWrittenIsReportedByName) {
    TempFolder dir;
    dir.write("ok.gif", "ok");
    const std::string target = dir.file("no-such-folder/m.exe");
    Report report;
    EXPECT_FALSE(compile({dir.file("ok.gif")}, target, report));
    EXPECT_EQ(report.last(), "Failed to write file: " + target);
}

TEST(ModuleCompiler, CompilesTheWholeTreeThatReadInfoThenReadsBack) {
    TempFolder dir;
    SlotTree tree = completeProject(dir);
    Report report;
    ASSERT_TRUE(ModuleCompiler::check(tree, report.sink()));
    ASSERT_TRUE(compile(tree.tags(), dir.file("m.exe"), report));
    ASSERT_GE(report.messages.size(), 2u);
    EXPECT_EQ(report.messages[report.messages.size() - 2].first, "72 / 72 files done");

    clsEXE reader;
    reader.setStartInfo("[Start]");
    const tansy::Bytes records = reader.ReadInfo(dir.file("m.exe"));
    std::size_t pos = 0, expectedSize = 35;
    for (int i = 1; i <= tree.count(); ++i) {
        const std::string text = tansy::readTextRecord(records.data(), records.size(), pos);
        const std::size_t fileSize = tree.hasChildren(i) ? 0 : std::size_t(i);
        EXPECT_EQ(text, "|" + std::string(fileSize, tree.hasChildren(i) ? '?' : char('a' + i % 26))) << i;
        expectedSize += 5 + fileSize;
    }
    EXPECT_EQ(pos, records.size());
    EXPECT_EQ(dir.read("m.exe").size(), expectedSize);
}

TEST(ModuleCompilerChecks, ReportTheFirstFailingTestAndLookAtEveryNode) {
    TempFolder dir;
    struct Case {
        const char* what;
        std::function<void(SlotTree&)> change;
        std::string message;
    };
    const Case cases[] = {
        {"complete", [](SlotTree&) {}, "Checking images"},
        {"a root with a file of its own", [&](SlotTree& t) { t.node(1).tag = dir.file("slot6.gif"); },
         "Checking images"},
        {"a leaf without a file", [](SlotTree& t) { t.node(72).tag.clear(); },
         "Failed image test: 1 or more images are not defined"},
        {"a deleted file", [&](SlotTree& t) { t.node(40).tag = dir.file("deleted.gif"); },
         "Failed image test: 1 or more images are missing/moved/deleted"},
        {"undefined wins over missing",
         [&](SlotTree& t) {
             t.node(6).tag = dir.file("deleted.gif");
             t.node(72).tag.clear();
         },
         "Failed image test: 1 or more images are not defined"},
        {"a wildcard that fits passes", [&](SlotTree& t) { t.node(7).tag = dir.file("slot?.gif"); },
         "Checking images"},
    };
    for (const Case& c : cases) {
        SlotTree tree = completeProject(dir);
        c.change(tree);
        Report report;
        const bool passed = ModuleCompiler::check(tree, report.sink());
        EXPECT_EQ(report.last(), c.message) << c.what;
        EXPECT_EQ(passed, c.message == "Checking images") << c.what;
        EXPECT_EQ(report.messages.front().first, "Checking images");
        EXPECT_EQ(report.messages.back().second, passed ? StatusIcon::Checking : StatusIcon::Failed)
            << c.what;
    }
}

TEST(FileExists, MatchesPlainVisibleFilesOnly) {
    TempFolder dir;
    dir.write("a.gif", "x");
    dir.write(".hidden.gif", "x");
    std::filesystem::create_directory(dir.file("sub.gif"));
    struct Case {
        std::string path;
        bool exists;
    };
    const Case cases[] = {
        {"", false},
        {dir.file("a.gif"), true},
        {dir.file("a.gif") + "/", false},
        {dir.file("a.gif") + "\\", false},
        {dir.file("b.gif"), false},
        {dir.file("sub.gif"), false},
        {dir.file(".hidden.gif"), false},
        {dir.file("*.gif"), true},
        {dir.file("?.gif"), true},
        {dir.file("*.wav"), false},
        {dir.file("s*"), false},  // only the folder fits
        {dir.file(".h*"), false}, // only the hidden file fits
        {dir.file("nowhere/*.gif"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(builder::FileExists(c.path), c.exists) << c.path;
}
