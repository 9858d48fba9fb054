// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the built Builder program in batch mode, as the build does, with no display at all.
#include "MediaFixtures.h"

#include "SlotTable.h"

#include "platform/tests/TempFolder.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <set>
#include <thread>

namespace {

// Runs the built Builder as a child process with every display variable removed, so batch compile
// and --from-folder must work without a window. writeProject lays out a 72-slot project whose
// sound slots name one WAV and whose picture slots name one GIF, with changes for each test on
// top. The tests cover success, failing checks, refused or unwritable targets, a symlinked target,
// signals during the write, and a round trip through the Extractor. Each one checks the exit code,
// the standard-error text, and the folder's contents afterwards, above all that a failed run
// leaves the previous module unchanged.
struct ProgramRun {
    int exitCode = -1;
    std::string errors;
    std::string output;
};

// Removing DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM leaves the child no display settings to
// find.
QProcessEnvironment noDisplay() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    return env;
}

ProgramRun run(const char* program, const QStringList& args, const std::string& folder) {
    QProcess p;
    p.setProcessEnvironment(noDisplay());
    p.setWorkingDirectory(QString::fromStdString(folder));
    p.start(QString::fromLatin1(program), args);
    // A timeout after 60 seconds or a crash returns the default ProgramRun, with exit code -1,
    // which fails every exit-code check.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return {};
    return {p.exitCode(), p.readAllStandardError().toStdString(), p.readAllStandardOutput().toStdString()};
}

ProgramRun builder(const QStringList& args, const std::string& folder) {
    return run(BUILDER_PROGRAM, args, folder);
}

bool isCategory(int i) {
    // These 16 category slots get no file in writeProject. The other 56 split at 20: sounds below
    // it, pictures from it on.
    static const std::vector<int> categories = {1, 2, 3, 4, 5, 20, 21, 22, 33, 34, 35, 46, 47, 48, 49, 69};
    return std::find(categories.begin(), categories.end(), i) != categories.end();
}

// A project in `dir` whose sound slots name art/s.wav and whose picture slots art/f.gif, both
// relative to the project, with `changes` (slot -> file) on top; categories empty.
void writeProject(const TempFolder& dir, const std::map<int, std::string>& changes = {}) {
    std::filesystem::create_directories(dir.file("art"));
    dir.write("art/f.gif", fixtures::gif(6, 4));
    dir.write("art/s.wav", fixtures::wav());
    std::string project = "[Mallowkin Builder]\nVersion=1\n[Nodes]\n";
    for (int i = 1; i <= 72; ++i) {
        // With the category list this gives 14 sound slots (6 to 19) and 42 picture slots, the
        // counts that the size formula in the first test uses.
        std::string file = isCategory(i) ? "" : i < 20 ? "art/s.wav" : "art/f.gif";
        if (changes.count(i))
            file = changes.at(i);
        project += std::to_string(i) + "=" + file + "\n";
    }
    dir.write("b.MKu", project);
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        // Keeps no trailing empty line: "a\nb\n" gives {a, b}. A last line with no newline is kept
        // as well.
        const std::size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at));
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

// The separator Builder puts between the levels of a slot's place, as in Images › Misc › Sleep.
const std::string M = "\u203a";

} // namespace

TEST(BatchMode, CompilesAProjectWithoutADisplay) {
    TempFolder dir;
    writeProject(dir);
    std::filesystem::create_directory(dir.file("out"));

    const ProgramRun r = builder({"--compile", "b.MKu", "--output", "out/b.exe"}, dir.path().string());
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    // On a pipe: no progress, and a last line that names the module's full path.
    const std::string at = std::filesystem::canonical(dir.path()).string();
    // A fixed 35 bytes, 5 bytes for each of the 72 slots, and the file bytes of the 14 sound and
    // 42 picture slots; the empty category slots add only their 5.
    const std::size_t size = 35u + 72 * 5 + 14 * fixtures::wav().size() + 42 * fixtures::gif(6, 4).size();
    EXPECT_EQ(r.errors, "Checking images\nDone\nEXE created! The buddy module is at " + at +
                            "/out/b.exe (72 files, " + std::to_string(size) + " bytes)\n");
    const std::string module = dir.read("out/b.exe");
    const std::size_t gif = fixtures::gif(6, 4).size(), wav = fixtures::wav().size();
    EXPECT_EQ(module.size(), 35u + 72 * 5 + 14 * wav + 42 * gif);
    // The length argument keeps the two trailing zero bytes in the expected signature.
    EXPECT_EQ(module.substr(0, 24), std::string("Mallowkin Buddy File\r\n\0\0", 24));
    // The module and its description beside it, and nothing left behind.
    std::set<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(dir.file("out")))
        written.insert(entry.path().filename().string());
    // The output folder must hold exactly the module and its .ini; any leftover temporary file
    // fails this.
    EXPECT_EQ(written, (std::set<std::string>{"b.exe", "b.ini"}));
}

TEST(BatchMode, ListsEveryProblemAtOnceWithItsSlotThenWritesNothing) {
    TempFolder dir;
    dir.write("old.exe", "previous module");
    dir.write("note.txt", "neither picture nor sound");
    dir.write("small.gif", fixtures::gif(5, 4));
    writeProject(dir,
                 {{40, "art/gone.gif"}, {31, "note.txt"}, {13, "art/f.gif"}, {62, "small.gif"}, {72, ""}});
    const ProgramRun r = builder({"--compile", "b.MKu", "--output", "old.exe"}, dir.path().string());
    EXPECT_EQ(r.exitCode, 1);
    std::vector<std::string> lines = linesOf(r.errors);
    for (std::string& l : lines)
        if (const auto cut = l.find(" ("); cut != std::string::npos)
            l.erase(cut);
    const std::string at = dir.path().string() + "/";
    // Lines follow slot order (13, 31, 40, 62, 72), not the order of the changes map. The size
    // mismatch is a warning and is not counted among the 4 problems, yet the run still writes
    // nothing.
    const std::vector<std::string> expected = {
        "Checking images",
        "Sounds " + M + " Events " + M + " Annoy: " + at + "art/f.gif is not a sound that plays",
        "Images " + M + " Standing " + M + " Blink " + M + " 3: " + at + "note.txt is not a GIF picture",
        "Images " + M + " Sitting " + M + " Breathe " + M + " 4: " + at +
            "art/gone.gif is missing, moved or deleted",
        "Warning: Images " + M + " Garden " + M + " Right " + M + " 5: " + at +
            "small.gif is 5x4, the standing rest frame is 6x4: the buddy will jump on screen",
        "Images " + M + " Misc " + M + " Sleep: has no file",
        "Failed image and sound test: 4 problems, nothing written",
    };
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(dir.read("old.exe"), "previous module");
}

TEST(BatchMode, TheFailedChecksHeadingSaysWhetherPicturesOrSoundsFailedIt) {
    TempFolder dir;
    dir.write("note.txt", "neither picture nor sound");
    // The heading names sounds, images or both, depending on which slots failed: slots 13 and 6
    // are sound slots, and 31 is a picture slot.
    const std::pair<std::map<int, std::string>, std::string> cases[] = {
        {{{13, "note.txt"}, {6, ""}}, "Failed sound test: 2 problems, nothing written"},
        {{{31, "note.txt"}}, "Failed image test: 1 problem, nothing written"},
        {{{31, "note.txt"}, {13, "note.txt"}}, "Failed image and sound test: 2 problems, nothing written"},
    };
    for (const auto& [changes, heading] : cases) {
        // writeProject rewrites b.MKu each round, so the changes of one case do not carry into the
        // next.
        writeProject(dir, changes);
        const ProgramRun r = builder({"--compile", "b.MKu", "--output", "b.exe"}, dir.path().string());
        EXPECT_EQ(r.exitCode, 1);
        const std::vector<std::string> lines = linesOf(r.errors);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), heading) << r.errors;
        EXPECT_FALSE(std::filesystem::exists(dir.file("b.exe")));
    }
}

TEST(BatchMode, AFrameOfAnotherSizeIsAWarningAndTheModuleIsWritten) {
    TempFolder dir;
    dir.write("small.gif", fixtures::gif(5, 4));
    // Slot 30 is a standing blink frame. A size mismatch alone gives exit 0, the warning and a
    // written module.
    writeProject(dir, {{30, "small.gif"}});
    const ProgramRun r = builder({"--compile", "b.MKu", "--output", "b.exe"}, dir.path().string());
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_NE(r.errors.find("Warning: Images " + M + " Standing " + M + " Blink " + M + " 2: "),
              std::string::npos)
        << r.errors;
    EXPECT_NE(r.errors.find("EXE created!"), std::string::npos);
    EXPECT_EQ(dir.read("b.exe").substr(0, 20), "Mallowkin Buddy File");
}

TEST(BatchMode, EveryOtherFailureExitsOneAndWritesNothing) {
    TempFolder dir;
    writeProject(dir);
    dir.write("old.exe", "previous module");
    std::filesystem::create_directory(dir.file("folder.exe"));
    ASSERT_EQ(::mkfifo(dir.file("fifo.MKu").c_str(), 0600), 0);
    struct Case {
        QStringList args;
        std::string message;
    };
    // Each case must fail before anything is written: an absent or FIFO project, a path whose
    // folder is missing or is a file, a target that is a folder, targets that resolve to one of
    // the project's own files even through ../ or ./, and a missing --output.
    const Case cases[] = {
        {{"--compile", "none.MKu", "--output", "old.exe"}, "Failed to read file: none.MKu\n"},
        {{"--compile", "fifo.MKu", "--output", "old.exe"}, "Failed to read file: fifo.MKu\n"},
        {{"--compile", "b.MKu", "--output", "no/such/dir.exe"},
         "Failed to write file: no/such/dir.exe: No such file or directory\n"},
        {{"--compile", "b.MKu", "--output", "b.MKu/m.exe"},
         "Failed to write file: b.MKu/m.exe: Not a directory\n"},
        {{"--from-folder", "art", "--output", "b.MKu/p.MKu"},
         "Failed to write file: b.MKu/p.MKu: Not a directory\n"},
        {{"--compile", "b.MKu", "--output", "folder.exe"},
         "Refused target: folder.exe is not a regular file\n"},
        {{"--compile", "b.MKu", "--output", "art/../art/s.wav"},
         "Refused target: art/../art/s.wav is one of the project's own files (Sounds " + M + " Window " + M +
             " 1)\n"},
        {{"--compile", "b.MKu", "--output", "./b.MKu"},
         "Refused target: ./b.MKu is one of the project's own files (the project file)\n"},
        {{"--compile", "b.MKu"}, "--output TARGET is missing"},
    };
    for (const Case& c : cases) {
        const ProgramRun r = builder(c.args, dir.path().string());
        EXPECT_EQ(r.exitCode, 1) << c.message;
        EXPECT_NE(r.errors.find(c.message), std::string::npos) << c.message << r.errors;
        // After every case the old module, a source file and the project are unchanged, and no
        // "no" folder was created for the unwritable path.
        EXPECT_EQ(dir.read("old.exe"), "previous module");
        EXPECT_EQ(dir.read("art/s.wav"), fixtures::wav());
        EXPECT_NE(dir.read("b.MKu").find("[Nodes]"), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(dir.file("no")));
    }
}

TEST(BatchMode, ASymlinkedTargetIsReplacedAndItsTargetKept) {
    TempFolder dir;
    writeProject(dir);
    dir.write("elsewhere.exe", "someone else's file");
    std::filesystem::create_symlink(dir.file("elsewhere.exe"), dir.file("b.exe"));
    // The symlink b.exe is replaced by a regular file, not written through, so the file it pointed
    // to keeps its contents.
    const ProgramRun r = builder({"--compile", "b.MKu", "--output", "b.exe"}, dir.path().string());
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_FALSE(std::filesystem::is_symlink(dir.file("b.exe")));
    EXPECT_EQ(dir.read("b.exe").substr(0, 20), "Mallowkin Buddy File");
    EXPECT_EQ(dir.read("elsewhere.exe"), "someone else's file");
}

namespace {
// The temporary modules beside b.exe in `dir`, by name.
std::vector<std::string> tempModules(const TempFolder& dir) {
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        if (e.path().filename().string().rfind(".b.exe.", 0) == 0)
            found.push_back(e.path().filename().string());
    return found;
}
} // namespace

TEST(BatchMode, ASignalDuringTheCompileLeavesThePreviousModuleAndNoTemporaryOne) {
    TempFolder dir;
    // Large files in the category slots (looked up, not decoded) make the run long enough to
    // be caught in the middle.
    std::map<int, std::string> big;
    for (int i : {1, 2, 3, 4, 5, 20, 21, 22}) {
        const std::string name = "big" + std::to_string(i);
        // Each category file is 24 MiB (24 << 20). The comma expression writes the empty file
        // first, then gives its path to resize_file.
        std::filesystem::resize_file((dir.write(name, ""), dir.file(name)), 24u << 20);
        big[i] = name;
    }
    writeProject(dir, big);
    const std::string previous = std::string("Mallowkin Buddy File\r\n\0\0", 24) + "the previous module";
    dir.write("b.exe", previous);

    // A kill leaves its temporary module behind: the next compile into the folder removes it.
    const std::pair<int, std::size_t> cases[] = {{SIGTERM, 0}, {SIGHUP, 0}, {SIGINT, 0}, {SIGKILL, 1}};
    for (const auto& [signal, left] : cases) {
        SCOPED_TRACE(signal);
        // Temporary files that already exist, such as one left by SIGKILL, are ignored while
        // looking for the current write.
        const std::vector<std::string> before = tempModules(dir);
        QProcess p;
        p.setProcessEnvironment(noDisplay());
        p.setWorkingDirectory(QString::fromStdString(dir.path().string()));
        p.start(QStringLiteral(BUILDER_PROGRAM), {"--compile", "b.MKu", "--output", "b.exe"});
        ASSERT_TRUE(p.waitForStarted(10000));
        // Caught once the new module is on its way beside the target: it has its header.
        bool writing = false;
        // Polls every 5 ms, up to 3000 times (about 15 seconds), for a new non-empty temporary
        // module while the process still runs.
        for (int tries = 0; tries < 3000 && !writing && p.state() == QProcess::Running; ++tries) {
            for (const std::string& name : tempModules(dir)) {
                std::error_code ec;
                writing = writing || (std::find(before.begin(), before.end(), name) == before.end() &&
                                      std::filesystem::file_size(dir.file(name), ec) > 0);
            }
            if (!writing)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(writing) << "the compile ended before it could be caught";
        ::kill(pid_t(p.processId()), signal);
        p.waitForFinished(10000);
        // Every signal ends the process abnormally, and the previous b.exe must survive each one
        // byte for byte.
        EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);
        EXPECT_EQ(dir.read("b.exe"), previous);
        EXPECT_EQ(tempModules(dir).size(), left);
    }
    // A normal compile afterwards must remove the temporary module that SIGKILL left.
    const ProgramRun r = builder({"--compile", "b.MKu", "--output", "b.exe"}, dir.path().string());
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(tempModules(dir), std::vector<std::string>{});
}

TEST(BatchMode, AFolderUnpackedByTheExtractorGivesBackItsModule) {
    TempFolder dir;
    std::filesystem::create_directory(dir.file("Buddies"));
    // The module is copied into the temporary folder, so unpacking writes only there.
    std::filesystem::copy_file(MK_DIST_DIR "/Buddies/Ravenelle.exe", dir.file("Buddies/Ravenelle.exe"));
    const ProgramRun unpacked =
        run(EXTRACTOR_PROGRAM, {"Buddies/Ravenelle.exe", "-Extract"}, dir.path().string());
    ASSERT_EQ(unpacked.exitCode, 0) << unpacked.errors;

    const ProgramRun made =
        builder({"--from-folder", "Buddies", "--output", "Buddies/Again.MKu"}, dir.path().string());
    ASSERT_EQ(made.exitCode, 0) << made.errors;
    // The project sits beside the files it names, so it names them relative to its folder.
    EXPECT_NE(dir.read("Buddies/Again.MKu").find("28=Images/Normal/Blink/0.gif\n"), std::string::npos);
    // Every slot that holds bytes is unpacked, so the project names them all and compiles back to
    // the very module.
    EXPECT_NE(made.errors.find("(0 slots without a file)"), std::string::npos) << made.errors;
    const ProgramRun compiled =
        builder({"--compile", "Buddies/Again.MKu", "--output", "Again.exe"}, dir.path().string());
    ASSERT_EQ(compiled.exitCode, 0) << compiled.errors;
    // Unpacking, rebuilding the project and compiling must give back the original module byte for
    // byte.
    EXPECT_TRUE(dir.read("Again.exe") == dir.read("Buddies/Ravenelle.exe")) << "the modules differ";
}
