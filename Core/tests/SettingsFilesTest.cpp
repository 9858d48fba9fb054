// Mallowkin's own files when they are not what they should be. A FIFO among them would hold the
// program for good if it were opened the ordinary way: the test target carries a ctest TIMEOUT,
// so a hang fails the case.
#include "CoreTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace mallowkin;

namespace {

bool isFifo(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

std::string reportText(const Runtime& rt) {
    return rt.fakes.dialogs.shown.empty() ? std::string() : rt.fakes.dialogs.shown[0].text.toStdString();
}

} // namespace

TEST(DebugLogFile, AnErrorReportDoesNotWriteIntoAFifoOrThroughALink) {
    struct Case {
        const char* name;
        std::function<void(Runtime&)> prepare;
        const char* why;
    } cases[] = {
        {"FIFO", [](Runtime& rt) { ASSERT_EQ(::mkfifo(rt.path("Debug.log").c_str(), 0600), 0); }, "a FIFO"},
        {"link",
         [](Runtime& rt) {
             rt.put("elsewhere.txt", "the user's words");
             std::filesystem::create_symlink(rt.path("elsewhere.txt"), rt.path("Debug.log"));
         },
         "a symbolic link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime rt;
        c.prepare(rt);
        rt.store("File", "EXEname", "Gone.exe");
        ASSERT_TRUE(rt.startup());
        EXPECT_EQ(rt.fakes.process.ended, 1);
        EXPECT_NE(reportText(rt).find("\r\nError: File not found\r\nThe buddy module " +
                                      rt.path("Buddies/Gone.exe") +
                                      " could not be started; the next start uses the default buddy.\r\n"
                                      "The log file could not be written: " +
                                      rt.path("Debug.log") + " (it is " + c.why + ", not a regular file)"),
                  std::string::npos)
            << reportText(rt);
        mallowkin::MdlMain::resetForTests();
    }
    Runtime rt;
    rt.put("elsewhere.txt", "the user's words");
    std::filesystem::create_symlink(rt.path("elsewhere.txt"), rt.path("Debug.log"));
    rt.store("File", "EXEname", "Gone.exe");
    rt.startup();
    EXPECT_EQ(rt.dir.read("elsewhere.txt"), "the user's words") << "the link's target is untouched";
    EXPECT_TRUE(std::filesystem::is_symlink(rt.path("Debug.log")));
}

TEST(DebugLogFile, ADebugSnapshotIntoAFifoIsReportedNamingIt) {
    Runtime rt;
    ASSERT_EQ(::mkfifo(rt.path("Debug.log").c_str(), 0600), 0);
    ASSERT_TRUE(rt.startup("debug"));
    EXPECT_NE(reportText(rt).find("Error: Path/File access error: '" + rt.path("Debug.log") +
                                  "' is a FIFO, not a regular file"),
              std::string::npos)
        << reportText(rt);
    EXPECT_TRUE(isFifo(rt.path("Debug.log")));
}

TEST(SettingsFile, AFifoInItsPlaceIsReportedAtStartNamingIt) {
    Runtime rt;
    const QString file = rt.fakes.settings.fileOf("Mallowkin");
    QDir().mkpath(QFileInfo(file).path());
    ASSERT_EQ(::mkfifo(file.toLocal8Bit().constData(), 0600), 0);
    ASSERT_TRUE(rt.startup());
    EXPECT_EQ(rt.fakes.process.ended, 1);
    ASSERT_EQ(rt.fakes.dialogs.shown.size(), 1u);
    EXPECT_NE(reportText(rt).find("Error: Path/File access error: '" + file.toStdString() +
                                  "' is a FIFO, not a regular file"),
              std::string::npos)
        << reportText(rt);
    EXPECT_NE(rt.debugLog().find("Loaded buddy: Ravenelle.exe"), std::string::npos) << rt.debugLog();
    EXPECT_TRUE(isFifo(file.toStdString()));
}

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
             const QString folder = QFileInfo(file).path();
             QDir(folder).removeRecursively();
             QFile f(folder);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         },
         "The settings could not be saved to '"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime rt;
        ASSERT_FALSE(rt.startup());
        const QString file = rt.fakes.settings.fileOf("Mallowkin");
        QFile::remove(file);
        c.spoil(file);
        bool ended = false;
        try {
            MdlMain::ApplyFloat(true);
        } catch (const platform::fake::EndedNow&) {
            ended = true;
        }
        EXPECT_TRUE(ended);
        EXPECT_EQ(rt.fakes.process.ended, 1);
        ASSERT_EQ(rt.fakes.dialogs.shown.size(), 1u);
        EXPECT_NE(reportText(rt).find(c.said), std::string::npos) << reportText(rt);
        EXPECT_NE(reportText(rt).find(file.toStdString()), std::string::npos) << reportText(rt);
        EXPECT_NE(rt.debugLog().find("Sub or Function: SaveSetting"), std::string::npos) << rt.debugLog();
        mallowkin::MdlMain::resetForTests();
    }
}
