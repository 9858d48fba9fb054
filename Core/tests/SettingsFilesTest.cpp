// SPDX-License-Identifier: GPL-3.0-or-later
// Mallowkin's own files when they are not what they should be. A FIFO among them would hold the
// program for good if it were opened the ordinary way: the test target carries a ctest TIMEOUT,
// so a hang fails the case.
#include "CoreTestSupport.h"

#include "FrmMain.h"
#include "StoredSettings.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

using namespace mallowkin;

namespace {

// Uses lstat, so a symbolic link is judged as itself and not by its target. It is true only when
// the path itself is a FIFO, and false when the path cannot be examined. The tests use it to prove
// that the FIFO is still in place afterwards, neither opened into nor swapped for a regular file.
bool isFifo(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

// Gives the first dialog's text, or an empty string when no dialog was shown. A find on it then
// yields npos instead of indexing an empty vector, and the failed expectation still prints
// something.
std::string reportText(const Runtime& rt) {
    return rt.fakes.dialogs.shown.empty() ? std::string() : rt.fakes.dialogs.shown[0].text.toStdString();
}

} // namespace

// Each case puts something other than a regular file where Debug.log goes. A stored module that
// does not exist then forces an error report at startup, and that report must say why the log
// could not be written instead of writing through the FIFO or the link.
TEST(DebugLogFile, AnErrorReportDoesNotWriteIntoAFifoOrThroughALink) {
    struct Case {
        const char* name;
        // Runs on the case's fresh Runtime before the missing module is stored, so the odd
        // Debug.log already stands when the report tries to write it.
        std::function<void(Runtime&)> prepare;
        const char* why;
    } cases[] = {
        {"FIFO", [](Runtime& rt) { ASSERT_EQ(::mkfifo(rt.path("Debug.log").c_str(), 0600), 0); }, "a FIFO"},
        {"link",
         [](Runtime& rt) {
             // The link's target holds text of its own, so a write through the link would show up
             // as changed content.
             rt.put("elsewhere.txt", "the user's words");
             std::filesystem::create_symlink(rt.path("elsewhere.txt"), rt.path("Debug.log"));
         },
         "a symbolic link"},
    };
    // Each case gets a fresh Runtime, so the first case's FIFO cannot stand in the second case's
    // way.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime rt;
        c.prepare(rt);
        // A module name with no file behind it makes startup fail with "File not found", which
        // writes the error log.
        rt.store("File", "EXEname", "Gone.exe");
        // startup returns true when the run ended the program, which is the case whenever a report
        // is shown.
        ASSERT_TRUE(rt.startup());
        // The process fake records the exit code: 1 here, 0 for a deliberate end, and -1 while the
        // program runs on.
        EXPECT_EQ(rt.fakes.process.ended, 1);
        // The expected text gives, in order, the error, the line saying the next start falls back
        // to the default buddy, and the clause naming Debug.log together with c.why.
        EXPECT_NE(reportText(rt).find("\r\nError: File not found\r\nThe buddy module " +
                                      rt.path("Buddies/Gone.exe") +
                                      " could not be started; the next start uses the default buddy.\r\n"
                                      "The log file could not be written: " +
                                      rt.path("Debug.log") + " (it is " + c.why + ", not a regular file)"),
                  std::string::npos)
            << reportText(rt);
        // MdlMain's program-wide values, such as BuddyExeName and DebugMode, outlive the Runtime,
        // so they are reset before the next case starts.
        mallowkin::MdlMain::resetForTests();
    }
    // This separate run repeats the link case to check the file system afterwards rather than the
    // report.
    Runtime rt;
    rt.put("elsewhere.txt", "the user's words");
    std::filesystem::create_symlink(rt.path("elsewhere.txt"), rt.path("Debug.log"));
    rt.store("File", "EXEname", "Gone.exe");
    // The result is left unchecked here; only the state of the link and its target matters.
    rt.startup();
    // The target keeps the user's words, so nothing was written through the link.
    EXPECT_EQ(rt.dir.read("elsewhere.txt"), "the user's words") << "the link's target is untouched";
    // The link is still a link, not replaced by a regular file.
    EXPECT_TRUE(std::filesystem::is_symlink(rt.path("Debug.log")));
}

// With "debug", startup writes a snapshot log even without an error. A FIFO at Debug.log must be
// reported by name as a Path/File access error rather than opened.
TEST(DebugLogFile, ADebugSnapshotIntoAFifoIsReportedNamingIt) {
    Runtime rt;
    ASSERT_EQ(::mkfifo(rt.path("Debug.log").c_str(), 0600), 0);
    // The refused snapshot ends the program, so startup returns true.
    ASSERT_TRUE(rt.startup("debug"));
    EXPECT_NE(reportText(rt).find("Error: Path/File access error: '" + rt.path("Debug.log") +
                                  "' is a FIFO, not a regular file"),
              std::string::npos)
        << reportText(rt);
    // The FIFO is still there and was neither removed nor replaced.
    EXPECT_TRUE(isFifo(rt.path("Debug.log")));
}

// The settings file itself is a FIFO. The start must refuse to read it, report it by name and end,
// without hanging on the read.
TEST(SettingsFile, AFifoInItsPlaceIsReportedAtStartNamingIt) {
    Runtime rt;
    // fileOf gives the path the settings fake uses for the application name "Mallowkin".
    const QString file = rt.fakes.settings.fileOf("Mallowkin");
    // mkfifo does not create parent folders, so the settings folder is made first.
    QDir().mkpath(QFileInfo(file).path());
    ASSERT_EQ(::mkfifo(file.toLocal8Bit().constData(), 0600), 0);
    ASSERT_TRUE(rt.startup());
    EXPECT_EQ(rt.fakes.process.ended, 1);
    // Exactly one report, even though the settings are both read and saved during a start.
    ASSERT_EQ(rt.fakes.dialogs.shown.size(), 1u);
    EXPECT_NE(reportText(rt).find("Error: Path/File access error: '" + file.toStdString() +
                                  "' is a FIFO, not a regular file"),
              std::string::npos)
        << reportText(rt);
    // The log written with the report still names the default buddy, so the start got as far as
    // choosing a module.
    EXPECT_NE(rt.debugLog().find("Loaded buddy: Ravenelle.exe"), std::string::npos) << rt.debugLog();
    EXPECT_TRUE(isFifo(file.toStdString()));
}

// The settings file is spoiled after a good start, so the failure comes at a later save and not at
// startup. It must be reported once, name the file, and end the program.
TEST(SettingsFile, ASaveThatCannotReachTheFileIsReportedOnceWhenItHappens) {
    struct Case {
        const char* name;
        std::function<void(const QString& file)> spoil;
        std::string said;
    } cases[] = {
        {"the file is a folder", [](const QString& file) { QDir().mkpath(file); },
         "is a folder, not a regular file"},
        {"its folder is a file",
         [](const QString& file) {
             // The settings folder is replaced by an empty regular file, so any path beneath it
             // fails with "Not a directory".
             const QString folder = QFileInfo(file).path();
             QDir(folder).removeRecursively();
             QFile f(folder);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         },
         "The settings could not be saved to '%1': Not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime rt;
        // The first start has to succeed, so that the failure can only come from the later save.
        ASSERT_FALSE(rt.startup());
        const QString file = rt.fakes.settings.fileOf("Mallowkin");
        // Removes the file the start wrote, so that spoil can put its own thing in its place.
        QFile::remove(file);
        c.spoil(file);
        bool ended = false;
        try {
            // ApplyFloat(true) writes a setting. A save that fails ends the program, and the fake
            // turns that end into an EndedNow exception.
            MdlMain::ApplyFloat(true);
        } catch (const platform::fake::EndedNow&) {
            ended = true;
        }
        EXPECT_TRUE(ended);
        EXPECT_EQ(rt.fakes.process.ended, 1);
        ASSERT_EQ(rt.fakes.dialogs.shown.size(), 1u);
        // The second case's pattern names the file through %1. The first case's pattern has no %1,
        // and Qt's arg leaves it unchanged.
        const std::string said = QString::fromStdString(c.said).arg(file).toStdString();
        EXPECT_NE(reportText(rt).find(said), std::string::npos) << reportText(rt);
        // The file's path must appear in the report in both cases, including the one whose pattern
        // does not hold it.
        EXPECT_NE(reportText(rt).find(file.toStdString()), std::string::npos) << reportText(rt);
        // The log names SaveSetting as the routine that failed, not Startup.
        EXPECT_NE(rt.debugLog().find("Sub or Function: SaveSetting"), std::string::npos) << rt.debugLog();
        mallowkin::MdlMain::resetForTests();
    }
}

// Each case puts one kind of garbage into an otherwise good settings file. At most one report may
// follow, the stored place and the other keys must still be read, and a later save must keep what
// it does not write.
TEST(SettingsFile, GarbageCostsOnlyTheKeyItIsIn) {
    // Left=1500 and Top=1200 twips come to 100 and 80 pixels at 15 twips a pixel, which is the
    // QPoint(100, 80) checked below.
    const std::string place = "[Form]\nLeft=1500\nTop=1200\n[Kept]\nKey=mine\n";
    // Since 37 is odd, i * 37 + 11 runs through all 256 byte values once per 256 steps. The 3000
    // bytes therefore hold every byte value, and are the same on every run.
    std::string binary;
    for (int i = 0; i < 3000; ++i)
        binary += char((i * 37 + 11) % 256);
    struct Case {
        const char* name;
        std::string text;    // the whole settings file
        std::string message; // the one report expected, in part; "" for none
        std::function<void()> check;
    } cases[] = {
        {"a Boolean holding garbage", place + "[Misc]\nFlyin=False\nFloat=garbage\n",
         "[Misc] Float in '%1' holds \"garbage\", which is neither True nor False: False is used instead.",
         [] { EXPECT_FALSE(MdlMain::frmMain().Tmr_Float.enabled()); }},
        {"maybe", place + "[Misc]\nFlyin=False\n[Dock]\nFree=maybe\nActive=True\n",
         "[Dock] Free in '%1' holds \"maybe\", which is neither True nor False: True is used instead.",
         [] {
             EXPECT_TRUE(MdlMain::DockFree);
             EXPECT_TRUE(MdlMain::DockActive) << "the next key is read as stored";
         }},
        {"yes", place + "[Misc]\nFlyin=False\n[Sound]\nUse=yes\n",
         "[Sound] Use in '%1' holds \"yes\", which is neither True nor False: True is used instead.",
         [] { EXPECT_TRUE(MdlMain::SoundOn); }},
        {"NaN", place + "[Misc]\nFlyin=False\nWindowMon=NaN\n", "[Misc] WindowMon in '%1' holds \"NaN\"",
         [] { EXPECT_FALSE(MdlMain::WindowMonOn); }},
        {"a place that is no number", "[Form]\nLeft=left\nTop=1200\n[Kept]\nKey=mine\n[Misc]\nFlyin=False\n",
         "[Form] Left in '%1' holds \"left\", which is no number: 300 is used instead.",
         [] { EXPECT_EQ(MdlMain::frmMain().x(), 20) << "300 twips"; }},
        {"a byte-order mark", "\xEF\xBB\xBF" + place + "[Misc]\nFlyin=False\n[Sound]\nUse=False\n", "",
         [] { EXPECT_FALSE(MdlMain::SoundOn); }},
        {"a NUL byte", place + "[Misc]\nFlyin=False\n[Sound]\nUse=Fal" + std::string(1, '\0') + "se\n",
         "[Sound] Use in '%1' holds \"Fal\xEF\xBF\xBDse\"", [] { EXPECT_TRUE(MdlMain::SoundOn); }},
        {"binary bytes", binary + "\n" + place + "[Misc]\nFlyin=False\n[Sound]\nUse=False\n", "",
         [] { EXPECT_FALSE(MdlMain::SoundOn); }},
        // A double quote opens no value that runs on over the lines after it.
        {"a line holding only a double quote", "\"\n" + place + "[Misc]\nFlyin=False\n[Sound]\nUse=False\n",
         "", [] { EXPECT_FALSE(MdlMain::SoundOn); }},
        {"a double quote inside a value",
         "[Misc]\nWords=say \"hi\nFlyin=False\n" + place + "[Sound]\nUse=False\n", "",
         [] { EXPECT_FALSE(MdlMain::SoundOn); }},
        {"a Boolean with a double quote", place + "[Misc]\nFlyin=False\nFloat=\"True\n[Sound]\nUse=False\n",
         "[Misc] Float in '%1' holds \"\"True\", which is neither True nor False: False is used instead.",
         [] { EXPECT_FALSE(MdlMain::SoundOn) << "the keys after it are read"; }},
    };
    // Every case runs on a fresh Runtime with only the case's text as the settings file.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime rt;
        // The file is written in binary, so the byte-order mark, the NUL byte and the raw bytes
        // reach the reader unchanged.
        const QString file = rt.fakes.settings.fileOf("Mallowkin");
        QDir().mkpath(QFileInfo(file).path());
        std::ofstream(file.toStdString(), std::ios::binary) << c.text;

        // No case ends the program: garbage costs only the key it is in.
        ASSERT_FALSE(rt.startup()) << reportText(rt);
        // An empty message means that no dialog at all may be shown.
        if (c.message.empty()) {
            EXPECT_TRUE(rt.fakes.dialogs.shown.empty()) << reportText(rt);
        } else {
            // One report per bad key, never one for each line after it.
            ASSERT_EQ(rt.fakes.dialogs.shown.size(), 1u);
            EXPECT_NE(reportText(rt).find(QString::fromStdString(c.message).arg(file).toStdString()),
                      std::string::npos)
                << reportText(rt);
        }
        // Left=left falls back to 300 twips, which is 20 pixels, so that case checks its place in
        // its own check instead.
        if (c.name != std::string("a place that is no number")) {
            EXPECT_EQ(MdlMain::frmMain().pos(), QPoint(100, 80)) << "the stored place is taken";
        }
        // The case's own check, on the value the program fell back to or on the key that was read
        // after the garbage.
        c.check();

        // A save goes through and keeps the rest of the file; the same key is not reported again.
        const std::size_t shown = rt.fakes.dialogs.shown.size();
        // ApplyChime(false) forces a save while the garbage is still in the file.
        MdlMain::ApplyChime(false);
        storedBool("Misc", "Float", "False");
        storedBool("Dock", "Free", "True");
        storedBool("Sound", "Use", "True");
        storedSingle("Form", "Left", "300");
        // No further dialog: a key already reported is not reported again when it is read or
        // saved.
        EXPECT_EQ(rt.fakes.dialogs.shown.size(), shown) << reportText(rt);
        // The save wrote the new chime flag, and kept the user's Top and a section the program
        // does not know.
        EXPECT_EQ(rt.setting("Sound", "Chime"), "False");
        EXPECT_EQ(rt.setting("Form", "Top"), "1200") << "the user's place is kept";
        EXPECT_EQ(rt.setting("Kept", "Key"), "mine") << "a key the program does not know is kept";
        // A process end of -1 means no end was recorded.
        EXPECT_EQ(rt.fakes.process.ended, -1) << "the program runs on";
    }
}

// A settings file over the limit is refused before it is read. The report gives its exact size,
// and the file is left byte for byte.
TEST(SettingsFile, OneFarTooLargeIsRefusedUnreadAndKept) {
    Runtime rt;
    const QString file = rt.fakes.settings.fileOf("Mallowkin");
    QDir().mkpath(QFileInfo(file).path());
    // Keys are numbered by the text's running length, so each one is unique. The loop stops just
    // past 2 MiB, twice the 1048576-byte limit.
    std::string text = "[Form]\nLeft=1500\nTop=1200\n[Padding]\n";
    while (text.size() <= 2 * 1024 * 1024)
        text += "Key" + std::to_string(text.size()) + "=some value\n";
    std::ofstream(file.toStdString(), std::ios::binary) << text;
    // The refusal ends the program at startup.
    ASSERT_TRUE(rt.startup());
    EXPECT_EQ(rt.fakes.process.ended, 1);
    EXPECT_NE(reportText(rt).find("The settings file '" + file.toStdString() + "' holds " +
                                  std::to_string(text.size()) +
                                  " bytes, more than the 1048576 a settings file may hold: it is not read"),
              std::string::npos)
        << reportText(rt);
    // Reads the whole file back and compares it with what was written.
    std::ifstream in(file.toStdString(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text) << "the file is left as it was";
}
