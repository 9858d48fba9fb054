// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModuleCompiler.h"
#include "FileExists.h"
#include "ModuleHeader.h"
#include "TempModule.h"

#include "platform/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using builder::ModuleCompiler;
using builder::SlotTree;
using builder::StatusIcon;

namespace {

// The module header is the text, CR LF and two zero bytes; the explicit length of 24 keeps the
// trailing zeros, which a plain C-string constructor would stop at.
const std::string Header("Mallowkin Buddy File\r\n\0\0", 24);

// Collects every status message with its icon in the order they arrive; last() gives "" when there
// were none.
struct Report {
    std::vector<std::pair<std::string, StatusIcon>> messages;
    // The sink captures this, so the Report must outlive the compile call that uses the sink.
    builder::StatusSink sink() {
        return [this](const std::string& text, StatusIcon icon) { messages.emplace_back(text, icon); };
    }
    std::string last() const { return messages.empty() ? "" : messages.back().first; }
};

// Passes the tags both as the files to pack and as the project's own files, which the target may
// not be, with a fresh clsEXE. The between callback counts its calls only when a counter is given.
bool compile(const std::vector<std::string>& tags, const std::string& target, Report& report,
             int* betweens = nullptr) {
    clsEXE exe;
    return ModuleCompiler::compile(tags, target, tags, Header, exe, report.sink(), [&] {
        if (betweens)
            ++*betweens;
    });
}

// A standard tree whose every leaf names a small file of its own; categories stay empty.
SlotTree completeProject(const TempFolder& dir) {
    // Starts from the standard tree and fills only the leaves, so the category slots keep empty
    // tags.
    SlotTree t = SlotTree::standard();
    for (int i = 1; i <= t.count(); ++i) {
        if (t.hasChildren(i))
            continue;
        const std::string name = "slot" + std::to_string(i) + ".gif";
        // Leaf i gets i bytes of the letter 'a' + i % 26: slot 3 holds "ddd" and slot 27 holds 27
        // 'b's, so every record's size and content can be predicted.
        dir.write(name, std::string(std::size_t(i), char('a' + i % 26)));
        t.node(i).tag = dir.file(name);
    }
    return t;
}

} // namespace

// The header the compiler writes must be exactly the 24 bytes above.
TEST(ModuleHeader, IsTheTwentyFourBytesTheProgramCarries) {
    EXPECT_EQ(builder::moduleHeader(), Header);
}

// Packs an empty tag, a 10-byte file, an empty file and the 10-byte file again, then compares the
// module, the number of callback calls and every status message.
TEST(ModuleCompiler, WritesHeaderMarkerAndOneRecordPerTagByteForByte) {
    TempFolder dir;
    dir.write("ten.gif", "0123456789");
    dir.write("empty.wav", "");
    Report report;
    int betweens = 0;
    ASSERT_TRUE(compile({"", dir.file("ten.gif"), dir.file("empty.wav"), dir.file("ten.gif")},
                        dir.file("m.exe"), report, &betweens));
    // Each record here is the bytes 08 00, a little-endian 16-bit length, then the text. The start
    // marker gives 4 + 7 = 11 bytes, and a file's text is "|" followed by its bytes, so 10 bytes
    // give length 11 and 15 bytes in all.
    const std::string expected = Header + std::string("\x08\x00\x07\x00[Start]", 11) +
                                 std::string("\x08\x00\x01\x00|", 5) +            // a category: empty record
                                 std::string("\x08\x00\x0B\x00|0123456789", 15) + // 10 bytes give 15
                                 std::string("\x08\x00\x01\x00|", 5) +            // an empty file
                                 std::string("\x08\x00\x0B\x00|0123456789", 15);  // the same file again
    EXPECT_EQ(dir.read("m.exe"), expected);
    // The between callback runs once per tag: 4 tags, 4 calls. Each tag also gets one progress
    // message, and "Done" follows them.
    EXPECT_EQ(betweens, 4);
    const std::vector<std::pair<std::string, StatusIcon>> progress = {
        {"1 / 4 files done", StatusIcon::Progress},
        {"2 / 4 files done", StatusIcon::Progress},
        {"3 / 4 files done", StatusIcon::Progress},
        {"4 / 4 files done", StatusIcon::Progress},
        {"Done", StatusIcon::None}};
    EXPECT_EQ(report.messages, progress);
}

// All 256 byte values, including zeros and bytes above 0x7F, must come through unchanged.
TEST(ModuleCompiler, KeepsEveryByteOfBinaryFiles) {
    TempFolder dir;
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(char(b));
    dir.write("bytes.gif", all);
    Report report;
    ASSERT_TRUE(compile({dir.file("bytes.gif")}, dir.file("m.exe"), report));
    // 35 is the 24-byte header plus the 11-byte start marker; the further 5 skip the record's
    // 4-byte frame and its "|".
    EXPECT_EQ(dir.read("m.exe").substr(35 + 5), all);
}

// The text is the file plus "|". For 65533 bytes the length is 65534, FE FF. For 65534 bytes it is
// 65535, so FF FF appears and a 4-byte length follows. For 70000 bytes it is 70001, or 0x11171,
// written 71 11 01 00.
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
        // Module size is 35 + 2 + the length field + 1 for "|" + the file. For 70000 bytes that is
        // 35 + 2 + 6 + 1 + 70000 = 70044.
        EXPECT_EQ(module.size(), 35 + 2 + c.lengthField.size() + 1 + c.fileSize) << c.fileSize;
    }
}

// An existing, longer target that has been made read-only is replaced anyway.
TEST(ModuleCompiler, ReplacesAnExistingTarget) {
    TempFolder dir;
    dir.write("m.exe", std::string(5000, 'o'));
    ::chmod(dir.file("m.exe").c_str(), 0444);
    Report report;
    ASSERT_TRUE(compile({""}, dir.file("m.exe"), report));
    // 16 bytes follow the header: the 11-byte start marker and the 5-byte record of the empty tag.
    // No byte of the 5000-byte old file is left.
    EXPECT_EQ(dir.read("m.exe"), Header + std::string("\x08\x00\x07\x00[Start]\x08\x00\x01\x00|", 16));
}

// A missing file, a wildcard name and a folder each sit between two readable inputs. Each run must
// fail naming that input, keep the old module unchanged and leave no other file in the folder.
TEST(ModuleCompiler, AFailedRunLeavesThePreviousModuleByteForByteAndNothingElse) {
    TempFolder dir;
    dir.write("ok.gif", "ok");
    std::filesystem::create_directory(dir.file("folder.gif"));
    const std::string previous = Header + "the previous module";
    for (const std::string& bad : {dir.file("gone.gif"), dir.file("*.gif"), dir.file("folder.gif")}) {
        dir.write("m.exe", previous);
        Report report;
        EXPECT_FALSE(compile({dir.file("ok.gif"), bad, dir.file("ok.gif")}, dir.file("m.exe"), report));
        EXPECT_EQ(report.last(), "Failed to read file: " + bad);
        EXPECT_EQ(report.messages.back().second, StatusIcon::Failed);
        EXPECT_EQ(dir.read("m.exe"), previous) << bad;
        // The module in the making is gone too.
        int entries = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path()))
            ++entries;
        // Exactly ok.gif, folder.gif and m.exe, so no temporary module was left.
        EXPECT_EQ(entries, 3) << bad; // ok.gif, folder.gif, m.exe
    }
}

// The replacement module takes the old file's permissions, here 0640, rather than new defaults.
TEST(ModuleCompiler, ANewModuleKeepsTheModeOfTheOneItReplaces) {
    TempFolder dir;
    dir.write("m.exe", "old");
    ::chmod(dir.file("m.exe").c_str(), 0640);
    Report report;
    ASSERT_TRUE(compile({""}, dir.file("m.exe"), report));
    struct stat st {};
    ASSERT_EQ(::stat(dir.file("m.exe").c_str(), &st), 0);
    // The 07777 mask keeps the setuid, setgid and sticky bits as well as the permission bits.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// A symlink at the target is swapped for a new regular file, so the file it pointed to keeps its
// contents.
TEST(ModuleCompiler, ASymlinkedTargetIsReplacedNeverWrittenThrough) {
    TempFolder dir;
    dir.write("elsewhere.exe", "not ours to touch");
    std::filesystem::create_symlink(dir.file("elsewhere.exe"), dir.file("m.exe"));
    Report report;
    ASSERT_TRUE(compile({""}, dir.file("m.exe"), report));
    EXPECT_FALSE(std::filesystem::is_symlink(dir.file("m.exe")));
    EXPECT_EQ(dir.read("m.exe").substr(0, 24), Header);
    EXPECT_EQ(dir.read("elsewhere.exe"), "not ours to touch");
}

// refuseTarget returns a message for a target that is a project input by any path, link or hard
// link, or is the project file, a folder, a fifo or a device. It returns nothing for a new file,
// and compile refuses the same targets without creating anything.
TEST(ModuleCompiler, RefusesATargetThatIsAnInputOrNoRegularFileBeforeWritingAnything) {
    TempFolder dir;
    std::filesystem::create_directory(dir.file("art"));
    dir.write("art/a.wav", "input a");
    dir.write("project.MKu", "[Nodes]");
    std::filesystem::create_symlink(dir.file("art/a.wav"), dir.file("link-to-input.exe"));
    std::filesystem::create_hard_link(dir.file("art/a.wav"), dir.file("hard-link.exe"));
    std::filesystem::create_directory(dir.file("folder.exe"));
    ASSERT_EQ(::mkfifo(dir.file("fifo.exe").c_str(), 0600), 0);
    SlotTree tree = SlotTree::standard();
    // Slot 6 is the one the message names as Sounds › Window › 1.
    tree.node(6).tag = dir.file("art/a.wav");
    const std::vector<std::string> inputs = tree.tags();
    std::vector<std::string> withProject = inputs;
    // withProject is the inputs plus the project file, so writing over the project is refused too.
    withProject.push_back(dir.file("project.MKu"));
    struct Case {
        std::string target;
        std::string message; // empty: allowed
    };
    const std::string own = " is one of the project's own files (Sounds \u203a Window \u203a 1)";
    const Case cases[] = {
        {dir.file("art/a.wav"), "Refused target: " + dir.file("art/a.wav") + own},
        {dir.file("art/../art/./a.wav"), "Refused target: " + dir.file("art/../art/./a.wav") + own},
        {dir.file("link-to-input.exe"), "Refused target: " + dir.file("link-to-input.exe") + own},
        {dir.file("hard-link.exe"), "Refused target: " + dir.file("hard-link.exe") + own},
        {dir.file("project.MKu"), "Refused target: " + dir.file("project.MKu") +
                                      " is one of the project's own files (the project file)"},
        {dir.file("folder.exe"), "Refused target: " + dir.file("folder.exe") + " is not a regular file"},
        {dir.file("fifo.exe"), "Refused target: " + dir.file("fifo.exe") + " is not a regular file"},
        {"/dev/null", "Refused target: /dev/null is not a regular file"},
        {dir.file("new.exe"), ""},
    };
    for (const Case& c : cases) {
        // The tree is passed so the refusal can name the slot that holds the input.
        const auto refusal = ModuleCompiler::refuseTarget(c.target, withProject, &tree);
        EXPECT_EQ(refusal.value_or(""), c.message) << c.target;
        // The compiler itself refuses as well, before it writes anything.
        if (c.message.empty() || c.target == "/dev/null")
            continue;
        Report report;
        clsEXE exe;
        EXPECT_FALSE(
            ModuleCompiler::compile(inputs, c.target, withProject, Header, exe, report.sink(), [] {}));
        // A single message, the refusal, shows that no progress was made before it.
        EXPECT_EQ(report.messages.size(), 1u) << c.target;
    }
    // After all cases, the inputs are unchanged, the folder and fifo are still there, and the
    // allowed target was never created.
    EXPECT_EQ(dir.read("art/a.wav"), "input a");
    EXPECT_EQ(dir.read("project.MKu"), "[Nodes]");
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("folder.exe")));
    EXPECT_TRUE(std::filesystem::is_fifo(dir.file("fifo.exe")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("new.exe")));
}

namespace {
// Files may grow to `bytes` only while it lives, as on a full disk: a write past that fails with
// EFBIG, for root as for anyone. The signal that would end the program is ignored meanwhile.
struct FileSizeLimit {
    // Saves the current limits and ignores SIGXFSZ, so a write past the limit fails instead of
    // ending the process. Only the soft limit is lowered; the hard limit stays as it was.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &before);
        oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limited{bytes, before.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    // Restores the saved limits, then the previous SIGXFSZ handler.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, oldHandler);
    }
    rlimit before{};
    void (*oldHandler)(int) = nullptr;
};
} // namespace

// Each target fails at a different step: the folder is missing, the folder is a file, the header
// is too big, or a record is too big. Each time the message must name the target and the system's
// reason, and no file may be left behind.
TEST(ModuleCompiler, ATargetThatCannotBeWrittenIsReportedByNameAndTheSystemsReason) {
    // Failures that hold for root too, from the temporary file's creation to a record's write.
    TempFolder dir;
    dir.write("ok.gif", std::string(4096, 'g'));
    dir.write("a-file", "not a folder");
    struct Case {
        std::string target;
        rlim_t sizeLimit; // 0: none
        std::string reason;
    } cases[] = {
        {dir.file("no-such-folder/m.exe"), 0, "No such file or directory"},
        {dir.file("a-file/m.exe"), 0, "Not a directory"},
        {dir.file("header.exe"), 10, "File too large"},   // the header's 24 bytes do not fit
        {dir.file("record.exe"), 1000, "File too large"}, // the picture's record does not fit
    };
    for (const Case& c : cases) {
        Report report;
        bool written = true;
        {
            // The limit is only set when a case has one, and the inner block lifts it before the
            // checks below.
            std::optional<FileSizeLimit> limit;
            if (c.sizeLimit)
                limit.emplace(c.sizeLimit);
            written = compile({dir.file("ok.gif")}, c.target, report);
        }
        EXPECT_FALSE(written) << c.target;
        EXPECT_EQ(report.last(), "Failed to write file: " + c.target + ": " + c.reason);
        EXPECT_EQ(report.messages.back().second, StatusIcon::Failed);
        EXPECT_FALSE(std::filesystem::exists(c.target)) << c.target;
    }
    // Nothing is left behind beside the targets.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

// Packs a full standard tree of 72 files, then reads the module back with clsEXE. Every record
// must hold "|" plus its slot's bytes, or "|" alone for a category.
TEST(ModuleCompiler, CompilesTheWholeTreeThatReadInfoThenReadsBack) {
    TempFolder dir;
    SlotTree tree = completeProject(dir);
    Report report;
    ASSERT_TRUE(compile(tree.tags(), dir.file("m.exe"), report));
    ASSERT_GE(report.messages.size(), 2u);
    // The last message is "Done", so the one before it is the final progress count.
    EXPECT_EQ(report.messages[report.messages.size() - 2].first, "72 / 72 files done");

    clsEXE reader;
    reader.setStartInfo("[Start]");
    // Starts from ReadInfo's bytes with "[Start]" set as the start marker; readTextRecord reads
    // one record at pos and moves pos past it.
    const tansy::Bytes records = reader.ReadInfo(dir.file("m.exe"));
    std::size_t pos = 0, expectedSize = 35;
    for (int i = 1; i <= tree.count(); ++i) {
        const std::string text = tansy::readTextRecord(records.data(), records.size(), pos);
        const std::size_t fileSize = tree.hasChildren(i) ? 0 : std::size_t(i);
        EXPECT_EQ(text, "|" + std::string(fileSize, tree.hasChildren(i) ? '?' : char('a' + i % 26))) << i;
        // Every record here stays far below 65535, so each takes the 4-byte frame plus "|" plus
        // its bytes.
        expectedSize += 5 + fileSize;
    }
    // pos ends exactly at the end, so there are no extra records after the last slot.
    EXPECT_EQ(pos, records.size());
    EXPECT_EQ(dir.read("m.exe").size(), expectedSize);
}

// removeStaleTempModules for b.exe must remove only ".b.exe." plus six letters or digits, and only
// when the entry is a plain file with no lock on it. It must keep symlinks, folders, fifos, a
// locked file, other suffix lengths or characters, a name without the leading dot and another
// target's name.
TEST(TempModule, OnlyAStaleTemporaryModuleOfTheSameTargetIsRemoved) {
    TempFolder dir;
    dir.write("victim", "someone's file");
    namespace fs = std::filesystem;
    using Make = std::function<void(const std::string&)>;
    const Make plain = [&](const std::string& path) { std::ofstream(path) << "a part of a module"; };
    struct Case {
        const char* name;
        Make make;
        bool removed;
    };
    const Case cases[] = {
        {".b.exe.Ab12Cd", plain, true},
        {".b.exe.Zz99Yy", plain, false}, // locked below: its writer is at work
        {".b.exe.Lk00Lk", [&](const std::string& path) { fs::create_symlink(dir.file("victim"), path); },
         false},
        {".b.exe.Fo1der", [](const std::string& path) { fs::create_directory(path); }, false},
        {".b.exe.Fifo00", [](const std::string& path) { ::mkfifo(path.c_str(), 0600); }, false},
        {".b.exe.Ab12", plain, false},
        {".b.exe.Ab12Cd7", plain, false},
        {".b.exe.Ab-2Cd", plain, false},
        {"b.exe.Ab12Cd", plain, false},
        {".bb.exe.Ab12Cd", plain, false},
        {".exe.Ab12Cd", plain, false},
    };
    for (const Case& c : cases)
        c.make(dir.file(c.name));
    // An exclusive flock held on this file stands for a writer still at work.
    const platform::FileDescriptor writer(::open(dir.file(".b.exe.Zz99Yy").c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_EQ(::flock(writer.get(), LOCK_EX), 0);

    // Returns how many entries it removed: only ".b.exe.Ab12Cd".
    EXPECT_EQ(builder::removeStaleTempModules(dir.file("b.exe")), 1);
    for (const Case& c : cases)
        EXPECT_EQ(fs::exists(fs::symlink_status(dir.file(c.name))), !c.removed) << c.name;
    // The symlink's target is never followed or touched.
    EXPECT_EQ(dir.read("victim"), "someone's file");
}

// FileExists is true only for a visible regular file, or a wildcard that matches one. It is false
// for an empty path, a trailing separator, a folder, a hidden file and a missing folder.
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
