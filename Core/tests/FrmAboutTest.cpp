// SPDX-License-Identifier: GPL-3.0-or-later
#include "AboutWindows.h"

#include "chameleonButton.h"

#include <QTest>

using namespace mallowkin;

namespace {
// Reads a file from the Qt resource tree under :/mallowkin/resources/. An empty result means the
// resource is not mapped at that moment.
QByteArray resource(const char* name) {
    return fileBytes(QStringLiteral(":/mallowkin/resources/") + QLatin1String(name));
}
QByteArray musicBytes() {
    // MK_MUSIC is a build-time path to the expected music bytes, used to compare with the copy
    // written to the transient folder.
    return fileBytes(QStringLiteral(MK_MUSIC));
}
} // namespace

TEST(FrmAbout, ShowingWritesPlaysAndReadsItsFilesAndStartsTheCredits) {
    AboutWindows rt;
    FrmMenu::load()->mnuabout_Click();
    FrmAbout* f = FrmAbout::instance();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->windowTitle(), "About Mallowkin");
    // The About window's fixed client size in pixels.
    EXPECT_EQ(f->size(), QSize(357, 244));

    // The credits file was written, read and deleted; the music stays while the window is open.
    EXPECT_FALSE(std::filesystem::exists(rt.path("transient/Credits.txt")));
    const std::string music = rt.path("transient/About.mp3");
    EXPECT_EQ(QByteArray::fromStdString(rt.dir.read("transient/About.mp3")), musicBytes());
    EXPECT_GT(musicBytes().size(), 100000) << "a few tens of seconds of music";
    EXPECT_TRUE(resource("About.mp3").isEmpty()) << "its resources are mapped only while it is written";
    // The sound fake records command strings that name the music file by its path in double
    // quotes.
    const std::string device = "\"" + music + "\"";
    EXPECT_EQ(rt.fakes.sound.commands,
              (std::vector<std::string>{"close " + device, "open " + device, "play " + device}));

    // The list: one box of blank lines, then every line of the credits, headings as stored.
    QStringList credits = QString::fromUtf8(resource("Credits.txt")).split("\r\n");
    if (credits.back().isEmpty())
        credits.removeLast(); // the line end of the last line starts no line of its own
    EXPECT_GE(credits.size(), 75);
    const auto& lines = f->scroller().lines();
    const int lead = f->scroller().geometry().visibleLines;
    // The scroller's list is visibleLines blank lines, then each credits line. Its length must be
    // their sum.
    ASSERT_EQ(lines.size(), std::size_t(lead + credits.size()));
    for (int i = 0; i < lead; ++i)
        EXPECT_EQ(lines[i], "");
    // The second credits line, stored with its leading ?, is the heading "?Mallowkin".
    EXPECT_EQ(lines[lead + 1], "?Mallowkin");
    EXPECT_EQ(QString::fromStdString(lines.back()), credits.back());
    // One left position is computed per list line, blank lines included.
    EXPECT_EQ(f->xPositions().size(), lines.size());
    EXPECT_EQ(f->Timer1.interval(), 15);
    EXPECT_TRUE(f->Timer1.enabled());
    // The ramp starts at black and ends at E0E0E0, as colourRamp(text, background) yields for
    // light grey text on black.
    EXPECT_EQ(f->ramp()[0], 0x000000u);
    EXPECT_EQ(f->ramp()[100], 0xE0E0E0u);

    // Closing stops and closes the music and removes its file.
    rt.fakes.sound.commands.clear();
    // chameleonButton2 closes the window. The commands cleared above let this check see only the
    // stop and close.
    QTest::mouseClick(f->chameleonButton2, Qt::LeftButton);
    EXPECT_FALSE(FrmAbout::loaded());
    EXPECT_EQ(rt.fakes.sound.commands, (std::vector<std::string>{"stop " + device, "close " + device}));
    EXPECT_FALSE(std::filesystem::exists(music));
}

TEST(FrmAbout, TheTimerScrollsTheCreditsIntoTheBox) {
    AboutWindows rt;
    FrmMenu::load()->mnuabout_Click();
    FrmAbout* f = FrmAbout::instance();
    const int lineHeight = f->scroller().geometry().lineHeight;
    // The scroller moves 4 twips per tick, and a line leaves after lineHeight / 4 + 1 ticks: 57
    // for a 225-twip line.
    const int ticksPerLine = lineHeight / 4 + 1;
    // Timer1 fires every 15 ms, so this advance rises by exactly one line.
    rt.fakes.clock.advance(15 * ticksPerLine);
    EXPECT_EQ(f->scroller().firstLine(), 1);
    // After the blank lead-in has risen by, the first heading is drawn: some pixel is lit.
    rt.fakes.clock.advance(15 * ticksPerLine * f->scroller().geometry().visibleLines);
    const QImage& canvas = f->picCredits->canvas();
    bool lit = false;
    // The canvas background is black, so any pixel with a non-zero RGB part shows that text was
    // drawn.
    for (int y = 0; y < canvas.height() && !lit; ++y)
        for (int x = 0; x < canvas.width() && !lit; ++x)
            lit = (canvas.pixel(x, y) & 0xFFFFFF) != 0;
    EXPECT_TRUE(lit);
}

TEST(FrmAbout, ChoosingAboutAgainStartsTheListOverOnce) {
    AboutWindows rt;
    FrmMenu* menu = FrmMenu::load();
    menu->mnuabout_Click();
    FrmAbout* f = FrmAbout::instance();
    const std::size_t count = f->scroller().lines().size();
    // 200 ticks of 15 ms move the list past its first line before About is chosen again.
    rt.fakes.clock.advance(15 * 200);
    ASSERT_GT(f->scroller().firstLine(), 0);
    // The second choice must reuse the open instance, restart the scroller at 0 and rebuild the
    // list to the same length. The credits file must again be removed after reading.
    menu->mnuabout_Click();
    EXPECT_EQ(FrmAbout::instance(), f);
    EXPECT_EQ(f->scroller().firstLine(), 0);
    EXPECT_EQ(f->scroller().offset(), 0);
    EXPECT_EQ(f->scroller().lines().size(), count);
    EXPECT_FALSE(std::filesystem::exists(rt.path("transient/Credits.txt")));
}

TEST(FrmAbout, WithSoundOffItIsSilentButTheMusicFileComesAndGoes) {
    AboutWindows rt;
    // With sound off, no sound commands are sent, but the music file is still written and removed
    // on unload.
    MdlMain::SoundOn = false;
    FrmMenu::load()->mnuabout_Click();
    EXPECT_TRUE(std::filesystem::exists(rt.path("transient/About.mp3")));
    FrmAbout::unload();
    EXPECT_TRUE(rt.fakes.sound.commands.empty());
    EXPECT_FALSE(std::filesystem::exists(rt.path("transient/About.mp3")));
}

TEST(FrmAbout, ALeftoverMusicFileIsPlayedUnchanged) {
    AboutWindows rt;
    // An About.mp3 already in the transient folder is kept as it is and not overwritten with the
    // built-in music.
    rt.dir.write("transient/About.mp3", "an older tune");
    FrmMenu::load()->mnuabout_Click();
    EXPECT_EQ(rt.dir.read("transient/About.mp3"), "an older tune");
}

TEST(FrmAbout, DonateOpensTheProjectPageOnlyWhenTheBuildHasARealHost) {
    // projectHost() returns a writable static, so the built value is kept here and restored after
    // the loop.
    const QString built = FrmAbout::projectHost();
    const struct {
        const char* host;
        bool opens;
    } cases[] = {
        {"mallowkin.org", true},      {"www.Mallowkin.net", true},
        {"mallowkin.example", false}, {"EXAMPLE.COM", false},
        {"pages.example.org", false}, {"host.invalid", false},
        {"localhost", false},         {"", false},
    };
    for (const auto& c : cases) {
        // Reserved names (example, invalid, localhost) and the empty host disable the button and
        // give it a tooltip. Clicking it then opens nothing.
        SCOPED_TRACE(c.host);
        FrmAbout::projectHost() = QString::fromLatin1(c.host);
        AboutWindows rt;
        FrmMenu::load()->mnuabout_Click();
        chameleonButton* donate = FrmAbout::instance()->chameleonButton1;
        EXPECT_EQ(donate->isEnabled(), c.opens);
        EXPECT_EQ(donate->toolTip().isEmpty(), c.opens);
        QTest::mouseClick(donate, Qt::LeftButton);
        if (c.opens) {
            ASSERT_EQ(rt.fakes.shell.opened.size(), 1);
            const QUrl page(rt.fakes.shell.opened[0]);
            EXPECT_EQ(page.scheme(), "https");
            // The opened URL is https with the host in lower case and the path /Mallowkin/.
            EXPECT_EQ(page.host(), QString::fromLatin1(c.host).toLower());
            EXPECT_EQ(page.path(), "/Mallowkin/");
        } else {
            EXPECT_TRUE(rt.fakes.shell.opened.isEmpty());
        }
        EXPECT_TRUE(FrmAbout::loaded());
    }
    FrmAbout::projectHost() = built;
}

TEST(FrmAbout, FileExistsNamesPlainFilesOnly) {
    AboutWindows rt;
    rt.dir.write("a.txt", "x");
    std::filesystem::create_directories(rt.path("sub"));
    struct Case {
        QString path;
        bool exists;
    } cases[] = {{"", false},
                 {QString::fromStdString(rt.path("a.txt")), true},
                 {QString::fromStdString(rt.path("a.txt")) + "\\", false},
                 {QString::fromStdString(rt.path("sub")), false},
                 {QString::fromStdString(rt.path("missing.txt")), false}};
    for (const auto& c : cases)
        EXPECT_EQ(FrmAbout::FileExists(c.path), c.exists) << c.path.toStdString();
}
