// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Dialogs.h"
#include "platform/fake/FakePlatform.h"
#include "platform/qt/IniSettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>

using platform::fake::FakePlatform;

// While `fakes` lives, SettingsStore::get and Dialogs::get hand out its fakes. The settings fake
// writes real ini files under its own root.
TEST(SettingsStore, ValuesRoundTripAndReachTheUsersIniFileAtOnce) {
    FakePlatform fakes;
    auto& store = platform::SettingsStore::get();
    // An absent key returns the given default. Another program name ("Bramblet") has its own file,
    // so Mallowkin's values are not seen there.
    EXPECT_EQ(store.read("Mallowkin", "Form", "Left", "300"), "300");
    store.write("Mallowkin", "Form", "Left", "4500");
    store.write("Mallowkin", "Dock", "Free", "False");
    EXPECT_EQ(store.read("Mallowkin", "Form", "Left", "300"), "4500");
    EXPECT_EQ(store.read("Bramblet", "Form", "Left", "300"), "300");

    // Each program's file is root/Name/Name.ini, and a write must already be on disk without any
    // explicit save.
    QFile file(fakes.settings.root() + "/Mallowkin/Mallowkin.ini");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains("[Form]\nLeft=4500")) << text.toStdString();
    EXPECT_TRUE(text.contains("[Dock]\nFree=False")) << text.toStdString();
}

TEST(SettingsStore, AValueStoredAsItStandsLeavesTheFileAlone) {
    FakePlatform fakes;
    auto& store = platform::SettingsStore::get();
    const std::string file = (fakes.settings.root() + "/Mallowkin/Mallowkin.ini").toStdString();
    // A write replaces the file and so gets a new inode; the same inode means the file was left
    // untouched. 0 stands for a missing file.
    const auto inode = [&] {
        struct stat st {};
        return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
    };
    store.write("Mallowkin", "Misc", "Float", "False");
    const auto written = inode();
    ASSERT_NE(written, 0u);
    store.write("Mallowkin", "Misc", "Float", "False");
    EXPECT_EQ(inode(), written) << "the same value again: not rewritten";
    store.write("Mallowkin", "Misc", "Chime", "");
    EXPECT_NE(inode(), written) << "a key not stored yet is written, even empty";
    const auto withChime = inode();
    store.write("Mallowkin", "Misc", "Float", "True");
    EXPECT_NE(inode(), withChime) << "a changed value is written";
    EXPECT_EQ(store.read("Mallowkin", "Misc", "Float", "?"), "True");
    EXPECT_EQ(store.read("Mallowkin", "Misc", "Chime", "?"), "");
}

TEST(SettingsStore, AQuoteWithoutItsPartnerCostsNoOtherSettingAndNoLine) {
    FakePlatform fakes;
    auto& store = platform::SettingsStore::get();
    const QString path = fakes.settings.fileOf("Mallowkin");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    // The unmatched quote on the first line and the one inside Words must not swallow the lines
    // after them.
    const QByteArray text = "\"\n[Form]\nLeft=1500\nTop=1200\n[Misc]\nWords=say \"hi\n[Kept]\nKey=mine\n";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();

    EXPECT_EQ(store.read("Mallowkin", "Form", "Left", "300"), "1500");
    EXPECT_EQ(store.read("Mallowkin", "Misc", "Words", "?"), "say \"hi");
    EXPECT_EQ(store.read("Mallowkin", "Kept", "Key", "?"), "mine");
    store.write("Mallowkin", "Form", "Left", "1600");
    store.write("Mallowkin", "Dock", "Free", "False");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Only the changed line differs, stray-quote lines stay verbatim, and the new [Dock] section
    // goes ahead of the existing sections, followed by a blank line.
    EXPECT_EQ(file.readAll().toStdString(),
              "\"\n[Dock]\nFree=False\n\n[Form]\nLeft=1600\nTop=1200\n[Misc]\nWords=say "
              "\"hi\n[Kept]\nKey=mine\n");
}

// An absolute XDG_CONFIG_HOME is used as is, while a relative one falls back to ~/.config. The
// variable is unset afterwards, since the environment is shared by every later test.
TEST(SettingsStore, RealStoreLivesUnderXdgConfigHome) {
    qputenv("XDG_CONFIG_HOME", "/tmp/cfg-root");
    EXPECT_EQ(platform::IniSettingsStore().fileOf("Bramblet"), "/tmp/cfg-root/Bramblet/Bramblet.ini");
    qputenv("XDG_CONFIG_HOME", "relative/ignored");
    EXPECT_TRUE(platform::IniSettingsStore().fileOf("Bramblet").endsWith("/.config/Bramblet/Bramblet.ini"));
    qunsetenv("XDG_CONFIG_HOME");
}

// Each VB "Label|patterns" pair becomes "Label (patterns)", and the pairs are joined by ";;". A
// ';' between patterns becomes a space, and a label that already shows its pattern is not given it
// twice.
TEST(Dialogs, FilterPairsBecomeQtNameFilters) {
    struct Case {
        const char* vb;
        const char* qt;
    } cases[] = {
        {"Pictures (*.gif)|*.gif", "Pictures (*.gif)"},
        {"Mallowkin project|*.MKu|All files|*.*", "Mallowkin project (*.MKu);;All files (*.*)"},
        {"Sounds|*.wav;*.mp3", "Sounds (*.wav *.mp3)"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::qtNameFilter(c.vb).toStdString(), c.qt) << c.vb;
}

// The fake returns queued answers. An unscripted openFile gives nullopt, and `shown` records every
// dialog in call order.
TEST(Dialogs, FakeRecordsAndAnswersFromItsScript) {
    FakePlatform fakes;
    fakes.dialogs.answer(platform::MessageAnswer::No);
    auto& dialogs = platform::Dialogs::get();
    EXPECT_EQ(
        dialogs.messageBox("Sure?", "New?", platform::MessageIcon::Question, platform::MessageButtons::YesNo),
        platform::MessageAnswer::No);
    EXPECT_EQ(dialogs.openFile({"Open", "All|*.*", ""}), std::nullopt);
    ASSERT_EQ(fakes.dialogs.shown.size(), 2u);
    EXPECT_EQ(fakes.dialogs.shown[0].title, "New?");
    EXPECT_EQ(fakes.dialogs.shown[1].kind, "open");
}
