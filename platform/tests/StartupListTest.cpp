// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fake/FakePlatform.h"
#include "platform/qt/QtShell.h"
#include "platform/qt/XdgStartupList.h"

#include <QFile>
#include <gtest/gtest.h>

using platform::fake::FakePlatform;

namespace {
// Returns the whole file decoded as UTF-8, or an empty string when it cannot be opened, so a
// missing entry file reads the same as an empty one.
QString readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
// ASSERT_TRUE in this void helper only returns from the helper: a failed open marks the test
// failed, but the calling test goes on.
void writeFile(const QString& path, const QString& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}
} // namespace

TEST(StartupList, WriteReadAndRemoveAnEntry) {
    FakePlatform fakes;
    auto& list = platform::StartupList::get();
    // Before anything is written, reading gives an empty string and remove reports false.
    EXPECT_EQ(list.read("Mallowkin"), "");
    EXPECT_FALSE(list.remove("Mallowkin")) << "nothing to remove";

    ASSERT_TRUE(list.write("Mallowkin", "/home/ann/My Buddies/Mallowkin"));
    EXPECT_EQ(list.read("Mallowkin"), "/home/ann/My Buddies/Mallowkin");
    EXPECT_EQ(list.read("Bramblet"), "") << "entries are per program";
    // The entry file is the program name plus ".desktop" in an autostart folder under the fake's
    // root, so "Mallowkin" gives root + "/autostart/Mallowkin.desktop".
    EXPECT_EQ(fakes.startup.entryFile("Mallowkin"), fakes.startup.root() + "/autostart/Mallowkin.desktop");

    // The text is checked a piece at a time. The group header must open the file, and each key is
    // matched with a newline on both sides so that no longer key can pass for it. Exec is quoted
    // because the path has a space.
    const QString text = readFile(fakes.startup.entryFile("Mallowkin"));
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\nType=Application\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\nName=Mallowkin\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\nExec=\"/home/ann/My Buddies/Mallowkin\"\n")) << text.toStdString();

    // A second write under the same name replaces the path instead of adding a second one.
    ASSERT_TRUE(list.write("Mallowkin", "/opt/mk/Mallowkin"));
    EXPECT_EQ(list.read("Mallowkin"), "/opt/mk/Mallowkin") << "writing replaces";
    EXPECT_TRUE(list.remove("Mallowkin"));
    EXPECT_FALSE(QFile::exists(fakes.startup.entryFile("Mallowkin")));
    EXPECT_EQ(list.read("Mallowkin"), "");
}

// Inside the quotes, a double quote, dollar sign or backtick gets a backslash, which the file
// writes as two backslashes. A backslash in the path becomes four, a newline becomes backslash and
// n, and a percent sign is doubled so it is not read as a field code.
TEST(StartupList, ExecQuotingKeepsEveryPathWhole) {
    struct Case {
        QString path;
        QString exec; // as it stands in the file
    } cases[] = {
        {"/usr/local/mk/Mallowkin", R"("/usr/local/mk/Mallowkin")"},
        {"/home/a b/Mallowkin", R"("/home/a b/Mallowkin")"},
        // Characters the shell-like Exec parser would act on, and a field-code lookalike.
        {R"(/tmp/"q" $HOME `id` 100%/Mallowkin)", R"("/tmp/\\"q\\" \\$HOME \\`id\\` 100%%/Mallowkin")"},
        {R"(/tmp/back\slash/Mallowkin)", R"("/tmp/back\\\\slash/Mallowkin")"},
        {"/tmp/line\nbreak/Mallowkin", R"("/tmp/line\nbreak/Mallowkin")"},
    };
    FakePlatform fakes;
    for (const auto& c : cases) {
        EXPECT_EQ(platform::desktopExecValue(c.path), c.exec) << c.path.toStdString();
        // Every case is written under the same name, so each write replaces the last. Reading it
        // back checks that read undoes exactly the escaping shown above.
        ASSERT_TRUE(platform::StartupList::get().write("Mallowkin", c.path));
        EXPECT_EQ(platform::StartupList::get().read("Mallowkin"), c.path) << c.path.toStdString();
    }
}

// Read yields only the program, without its arguments or field codes, and only from Exec in the
// [Desktop Entry] group. Hidden=true or X-GNOME-Autostart-enabled=false makes it report nothing.
TEST(StartupList, ReadsEntriesWrittenByOtherTools) {
    struct Case {
        const char* what;
        QString text;
        QString program;
    } cases[] = {
        {"unquoted with arguments", "[Desktop Entry]\nType=Application\nExec=/opt/mk/Mallowkin debug\n", "/opt/mk/Mallowkin"},
        {"spaces around =", "[Desktop Entry]\nExec = \"/opt/m k/Mallowkin\" %U\n", "/opt/m k/Mallowkin"},
        {"Exec of another group", "[Desktop Action x]\nExec=/bin/false\n[Desktop Entry]\nName=M\n", ""},
        {"hidden by the desktop", "[Desktop Entry]\nExec=/opt/mk/Mallowkin\nHidden=true\n", ""},
        {"switched off", "[Desktop Entry]\nExec=/opt/mk/Mallowkin\nX-GNOME-Autostart-enabled=false\n", ""},
        {"no Exec", "[Desktop Entry]\nType=Application\n", ""},
    };
    FakePlatform fakes;
    // The first write creates the autostart folder so that writeFile can create the entry file
    // there; each case then overwrites that file.
    ASSERT_TRUE(platform::StartupList::get().write("Mallowkin", "/x")); // creates the folder
    for (const auto& c : cases) {
        writeFile(fakes.startup.entryFile("Mallowkin"), c.text);
        EXPECT_EQ(platform::StartupList::get().read("Mallowkin"), c.program) << c.what;
    }
}

// An empty name, one that climbs out of the folder and one that would make a hidden file are all
// refused by write and read as empty.
TEST(StartupList, NamesThatAreNoFileNameAreRefused) {
    FakePlatform fakes;
    for (const QString name : {"", "../Mallowkin", ".hidden"}) {
        EXPECT_FALSE(platform::StartupList::get().write(name, "/x")) << name.toStdString();
        EXPECT_EQ(platform::StartupList::get().read(name), "");
    }
}

// The environment is process-wide, so XDG_CONFIG_HOME is unset again here. Without it, the entry
// falls under a .config folder.
TEST(StartupList, RealListLivesUnderXdgConfigHome) {
    qputenv("XDG_CONFIG_HOME", "/tmp/cfg-root");
    EXPECT_EQ(platform::XdgStartupList().entryFile("Mallowkin"), "/tmp/cfg-root/autostart/Mallowkin.desktop");
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_TRUE(platform::XdgStartupList().entryFile("Bramblet").endsWith("/.config/autostart/Bramblet.desktop"));
}

// The fake behind Shell::get() records each address and returns true, while QtShell returns false
// for text that is no address.
TEST(Shell, FakeRecordsAndTheRealOneRefusesWhatIsNoAddress) {
    FakePlatform fakes;
    EXPECT_TRUE(platform::Shell::get().openUrl("https://mallowkin.example/Mallowkin/"));
    EXPECT_EQ(fakes.shell.opened, QStringList{"https://mallowkin.example/Mallowkin/"});
    EXPECT_FALSE(platform::QtShell().openUrl("no address at all"));
}
