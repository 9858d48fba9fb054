// Runs the built Builder program in batch mode, as the build does, with no display at all.
#include "platform/tests/TempFolder.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

struct ProgramRun {
    int exitCode = -1;
    std::string errors;
    std::string output;
};

ProgramRun builder(const QStringList& args, const std::string& folder) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(QString::fromStdString(folder));
    p.start(QStringLiteral(BUILDER_PROGRAM), args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return {};
    return {p.exitCode(), p.readAllStandardError().toStdString(), p.readAllStandardOutput().toStdString()};
}

// A project whose every leaf names a file in art/, relative to the project; categories empty.
void writeProject(const TempFolder& dir, const std::string& leafFile) {
    const std::vector<int> categories = {1, 2, 3, 4, 5, 20, 21, 22, 33, 34, 35, 46, 47, 48, 49, 69};
    std::string project = "[Mallowkin Builder]\nVersion=1\n[Nodes]\n";
    for (int i = 1; i <= 72; ++i) {
        const bool category = std::find(categories.begin(), categories.end(), i) != categories.end();
        project += std::to_string(i) + "=" + (category ? "" : leafFile) + "\n";
    }
    dir.write("b.MKu", project);
}

} // namespace

TEST(BatchMode, CompilesAProjectWithoutADisplay) {
    TempFolder dir;
    std::filesystem::create_directory(dir.file("art"));
    dir.write("art/f.gif", "GIF89a");
    writeProject(dir, "art/f.gif");
    std::filesystem::create_directory(dir.file("out"));

    const ProgramRun run = builder({"--compile", "b.MKu", "--output", "out/b.exe"}, dir.path().string());
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.errors.find("Checking images\n"), 0u);
    EXPECT_NE(run.errors.find("72 / 72 files done\nDone\n"), std::string::npos);
    const std::string module = dir.read("out/b.exe");
    EXPECT_EQ(module.size(), 35u + 72 * 5 + 56 * 6);
    EXPECT_EQ(module.substr(0, 24), std::string("Mallowkin Buddy File\r\n\0\0", 24));
}

TEST(BatchMode, EveryFailureExitsOneAndWritesNothing) {
    TempFolder dir;
    std::filesystem::create_directory(dir.file("art"));
    dir.write("art/f.gif", "GIF89a");
    dir.write("old.exe", "previous module");
    struct Case {
        const char* what;
        std::string leafFile;
        QStringList args;
        std::string message;
    };
    const Case cases[] = {
        {"missing file",
         "art/gone.gif",
         {"--compile", "b.MKu", "--output", "old.exe"},
         "Failed image test: 1 or more images are missing/moved/deleted\n"},
        {"undefined slot",
         "",
         {"--compile", "b.MKu", "--output", "old.exe"},
         "Failed image test: 1 or more images are not defined\n"},
        {"missing project",
         "art/f.gif",
         {"--compile", "none.MKu", "--output", "old.exe"},
         "Failed to read file: none.MKu\n"},
        {"unwritable target",
         "art/f.gif",
         {"--compile", "b.MKu", "--output", "no/such/dir.exe"},
         "Failed to write file: no/such/dir.exe\n"},
        {"no output named", "art/f.gif", {"--compile", "b.MKu"}, "--output TARGET is missing"},
    };
    for (const Case& c : cases) {
        writeProject(dir, c.leafFile);
        const ProgramRun run = builder(c.args, dir.path().string());
        EXPECT_EQ(run.exitCode, 1) << c.what;
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << c.what << ": " << run.errors;
        EXPECT_EQ(dir.read("old.exe"), "previous module") << c.what;
        EXPECT_FALSE(std::filesystem::exists(dir.file("no"))) << c.what;
    }
}

TEST(BatchMode, HelpDescribesTheBatchMode) {
    TempFolder dir;
    const ProgramRun run = builder({"--help"}, dir.path().string());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.output.find("--compile PROJECT --output TARGET"), std::string::npos);
}
