// SPDX-License-Identifier: GPL-3.0-or-later
#include "CoreTestSupport.h"

#include "Behaviours.h"
#include "DescriptionBounds.h"
#include "ModuleStart.h"

#include "platform/FileDescriptor.h"
#include "tests/DrawnIcon.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMoveEvent>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <tuple>

using namespace mallowkin;
using platform::fake::FakeSound;

namespace {

// Splits on every occurrence of sep, so n separators give n + 1 parts. For "a\r\nb\r\n" it gives
// {"a", "b", ""}, which is why the expected log lines end in empty strings.
std::vector<std::string> split(const std::string& text, const std::string& sep) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    for (std::size_t next; (next = text.find(sep, at)) != std::string::npos; at = next + sep.size())
        parts.push_back(text.substr(at, next - at));
    parts.push_back(text.substr(at));
    return parts;
}

// Records every position the window is moved to, in pixels.
struct MoveRecorder : QObject {
    // Each move on the watched row, in order, as pixel positions.
    std::vector<QPoint> moves;
    // 384 is half of a 768-pixel-high monitor. Tests with other monitors set their own row.
    int row = 384; // half the primary monitor's height, on the desktop
    bool eventFilter(QObject*, QEvent* e) override {
        // Only the fly-in's row: showing the window reports its design place first.
        if (e->type() == QEvent::Move && static_cast<QMoveEvent*>(e)->pos().y() == row)
            moves.push_back(static_cast<QMoveEvent*>(e)->pos());
        // Returning false lets every move event reach the window as usual.
        return false;
    }
};

} // namespace

// A first start with nothing stored and nothing unpacked yet. It covers the whole path: the module
// unpacks, the description is read, the window is placed, the timers start, the opening sound
// plays, and the tray icon appears.
TEST(Startup, FirstStartWithAnEmptyStoreUnpacksReadsAndPlacesTheBuddy) {
    Runtime rt;
    ASSERT_FALSE(std::filesystem::exists(rt.path("Buddies/Settings.ini")))
        << "a first start: nothing unpacked yet";
    // What shows while the opening sound plays: the buddy standing, in its place.
    QString shownAtOpen;
    // Every sound command passes through here. At the "play" one it records the picture and left
    // edge shown at that moment, so the buddy must already stand in place before the sound starts.
    rt.fakes.sound.onCommand = [&](const std::string& command) {
        // rfind with position 0 matches only at the start, so this tests whether the command
        // begins with "play ".
        if (command.rfind("play ", 0) == 0)
            shownAtOpen =
                MdlMain::frmMain().picturePath() + "@" + QString::number(MdlMain::frmMain().leftTwips());
    };
    ASSERT_FALSE(rt.startup());
    EXPECT_EQ(shownAtOpen.toStdString(), rt.path("Buddies/Images/Normal/Blink/0.gif") + "@300");

    // The default module, with its argument, and the wait for it to unpack.
    ASSERT_EQ(rt.fakes.process.started.size(), 1u);
    // With no stored name, the default module Ravenelle.exe runs with -Extract. The start waits
    // once, for 10000 ms, and the lock named "Mallowkin" is taken once.
    EXPECT_EQ(rt.fakes.process.started[0].program, rt.path("Buddies/Ravenelle.exe"));
    EXPECT_EQ(rt.fakes.process.started[0].arguments, std::vector<std::string>{"-Extract"});
    EXPECT_EQ(rt.fakes.process.waits, std::vector<std::uint32_t>{10000});
    EXPECT_EQ(rt.fakes.process.locked, std::vector<std::string>{"Mallowkin"});

    // The appliers wrote their flags back; nothing else reached the store.
    EXPECT_EQ(rt.setting("Misc", "Float"), "False");
    // Only the appliers' flags, Float and Chime, are written back. The keys listed below stay
    // absent, so their defaults are used without being stored.
    EXPECT_EQ(rt.setting("Sound", "Chime"), "True");
    for (auto [section, key] : {std::pair{"Form", "Left"},
                                {"Form", "Top"},
                                {"Dock", "Free"},
                                {"Sound", "Use"},
                                {"Misc", "Flyin"},
                                {"File", "EXEname"}})
        EXPECT_EQ(rt.setting(section, key), "<absent>") << section << "/" << key;

    // Program-wide state from the settings' defaults and the description.
    EXPECT_EQ(MdlMain::BuddyExeName, "Ravenelle.exe");
    EXPECT_TRUE(MdlMain::SoundOn);
    EXPECT_TRUE(MdlMain::DockFree);
    EXPECT_FALSE(MdlMain::DockActive);
    EXPECT_FALSE(MdlMain::GardenOn);
    EXPECT_FALSE(MdlMain::WindowMonOn);
    EXPECT_EQ(MdlMain::DockHeight, 120);
    EXPECT_EQ(MdlMain::ShutDownDelay, 300);
    EXPECT_EQ(MdlMain::BuddyWords, (QStringList{"Notes", "Terminal"}));
    EXPECT_EQ(MdlMain::StartTick, rt.fakes.clock.tickMs() - (rt.fakes.clock.tickMs() - MdlMain::StartTick));

    // The window: at 300, 300 twips, the picture's size, the clock label where the buddy wants it,
    // the title label as high as the window was before it was sized.
    FrmMain& frm = MdlMain::frmMain();
    EXPECT_TRUE(frm.isVisible());
    EXPECT_EQ(frm.leftTwips(), 300);
    EXPECT_EQ(frm.topTwips(), 300);
    EXPECT_EQ(frm.geometry(), QRect(20, 20, 80, 60));
    EXPECT_EQ(frm.LblTime->pos(), QPoint(15, 40));
    EXPECT_FALSE(frm.LblTime->isVisibleTo(&frm));
    EXPECT_EQ(frm.lbl_title->height(), 217);
    EXPECT_EQ(frm.picturePath().toStdString(), rt.path("Buddies/Images/Normal/Blink/0.gif"));
    EXPECT_FALSE(frm.shape().isEmpty());

    // Timers: the tagged ones on since the load, floating off, chime on.
    std::vector<std::string> states;
    // timers() yields name and timer pairs in a fixed order, and the expected list follows that
    // order.
    for (auto& [name, timer] : frm.timers())
        states.push_back(std::string(name) + "=" + (timer->enabled() ? "on" : "off"));
    EXPECT_EQ(states,
              (std::vector<std::string>{"Tmr_WindowDock=on", "Tmr_Chime=on", "Tmr_Error=on", "Tmr_Float=off",
                                        "Tmr_Rnd=on", "Tmr_Breathe=on", "Tmr_Blink=on"}));

    // The "open" sound, then the tray icon; no log without "debug".
    const std::string open = "\"" + rt.path("Buddies/Sounds/open.wav") + "\"";
    // The sound fake sees a close before the open, then the play, all of them for the quoted path
    // of open.wav.
    EXPECT_EQ(rt.fakes.sound.commands,
              (std::vector<std::string>{"close " + open, "open " + open, "play " + open}));
    EXPECT_EQ(rt.fakes.tray.calls, std::vector<QString>{"add"});
    EXPECT_TRUE(icons::showsDrawnIcon(rt.fakes.tray.shownIcon, QStringLiteral("mallowkin")));
    EXPECT_FALSE(rt.hasDebugLog());
    EXPECT_TRUE(rt.fakes.dialogs.shown.empty());
}

// Each stored Boolean is given in a different form. "true", "TRUE" and "-1" read as True, and "0"
// and "false" as False. A Boolean the program writes back is stored as "True".
TEST(Startup, StoredSettingsAreReadAndTheBooleanFormsAccepted) {
    Runtime rt;
    rt.store("File", "EXEname", "Other.exe");
    rt.writeModule("Other.exe");
    rt.store("Misc", "Float", "true");
    rt.store("Sound", "Use", "0");
    rt.store("Dock", "Free", "false");
    rt.store("Dock", "Active", "-1");
    rt.store("Misc", "GardenEnabled", "TRUE");
    rt.store("Sound", "Chime", "False");
    rt.store("Form", "Left", "4500");
    rt.store("Form", "Top", "1500");
    // Splitting "a||b" on "|" gives three words, the middle one empty, and the empty word is kept.
    rt.description.words = "a||b";
    ASSERT_FALSE(rt.startup());

    EXPECT_EQ(rt.fakes.process.started.at(0).program, rt.path("Buddies/Other.exe"));
    EXPECT_EQ(rt.setting("Misc", "Float"), "True");
    EXPECT_EQ(rt.setting("Sound", "Chime"), "False");
    EXPECT_FALSE(MdlMain::SoundOn);
    EXPECT_FALSE(MdlMain::DockFree);
    EXPECT_TRUE(MdlMain::DockActive);
    EXPECT_TRUE(MdlMain::GardenOn);
    EXPECT_EQ(MdlMain::BuddyWords, (QStringList{"a", "", "b"}));
    FrmMain& frm = MdlMain::frmMain();
    EXPECT_TRUE(frm.Tmr_Float.enabled());
    EXPECT_FALSE(frm.Tmr_Chime.enabled());
    // The stored place of 4500 and 1500 twips is taken as it is.
    EXPECT_EQ(frm.leftTwips(), 4500);
    EXPECT_EQ(frm.topTwips(), 1500);
    // Sound/Use=0 turns sound off, so no command reaches the sound fake at all.
    EXPECT_TRUE(rt.fakes.sound.commands.empty()) << "sound is off";
}

// The fly-in starts at -1000 twips and moves 150 twips a step. -1000 + 54 * 150 = 7100, so step 55
// is the resting place. In pixels, -1000 / 15 = -66.7 gives -67, -850 / 15 = -56.7 gives -57, and
// 7100 / 15 = 473.3 gives 473.
TEST(Startup, FlyInCrossesTheScreenIn55StepsAndRestsAt7100Twips) {
    Runtime rt;
    rt.description.flyIn = "True";
    rt.store("Form", "Left", "4500");
    // One 1024 x 768 monitor, so the fly-in row is 384 pixels and the top is 768 * 15 / 2 twips.
    rt.fakes.desktop.monitorRects = {QRect(0, 0, 1024, 768)};
    MoveRecorder recorder;
    // Installed before startup, so every move of the fly-in is seen.
    MdlMain::frmMain().installEventFilter(&recorder);
    const auto before = rt.fakes.clock.elapsed();
    ASSERT_FALSE(rt.startup());

    FrmMain& frm = MdlMain::frmMain();
    ASSERT_EQ(recorder.moves.size(), 55u);
    EXPECT_EQ(recorder.moves.front(), QPoint(-67, 384)); // -1000 twips, half of 768 px
    EXPECT_EQ(recorder.moves[1].x(), -57);
    EXPECT_EQ(recorder.moves.back(), QPoint(473, 384));
    EXPECT_EQ(frm.leftTwips(), 7100);
    EXPECT_EQ(frm.topTwips(), 768 * 15 / 2);
    // The fake clock must advance at least 5 ms for each of the 55 steps.
    EXPECT_GE(rt.fakes.clock.elapsed() - before, 55u * 5);
    EXPECT_EQ(frm.picturePath().toStdString(), rt.path("Buddies/Images/Normal/Blink/0.gif"));
    const std::string fly = "\"" + rt.path("Buddies/Sounds/fly.wav") + "\"";
    EXPECT_EQ(rt.fakes.sound.commands.at(2), "play " + fly);
    // close, open and play of fly.wav, and nothing after them.
    EXPECT_EQ(rt.fakes.sound.commands.size(), 3u) << "no \"open\" sound after a fly-in";
    // The stored Left of 4500 stays in the store. Only the window rests at 7100.
    EXPECT_EQ(rt.setting("Form", "Left"), "4500") << "a fly-in leaves the saved place alone";
}

// The first rect is the one the comment calls primary. The fly-in is measured from its left edge
// and runs along half its height: 1920 pixels across, and 280 + 800 / 2 = 680 down.
TEST(Startup, FlyInEndsOnThePrimaryMonitorWhereverItLies) {
    Runtime rt;
    rt.description.flyIn = "True";
    // The primary monitor on the right, lower and smaller than the one on its left.
    rt.fakes.desktop.monitorRects = {QRect(1920, 280, 1280, 800), QRect(0, 0, 1920, 1080)};
    MoveRecorder recorder;
    // 680 pixels is the primary monitor's top plus half its 800-pixel height.
    recorder.row = 280 + 400;
    MdlMain::frmMain().installEventFilter(&recorder);
    ASSERT_FALSE(rt.startup());

    ASSERT_EQ(recorder.moves.size(), 55u);
    EXPECT_EQ(recorder.moves.front(), QPoint(1920 - 67, 280 + 400));
    EXPECT_EQ(recorder.moves.back(), QPoint(1920 + 473, 280 + 400));
    // 1920 pixels is 28800 twips, so the buddy rests at 28800 + 7100 = 35900 twips.
    EXPECT_EQ(MdlMain::frmMain().leftTwips(), 1920 * 15 + 7100);
    EXPECT_EQ(MdlMain::frmMain().topTwips(), (280 + 400) * 15);
}

// Flying in needs Misc/Flyin to be absent or True, and the description's value to be exactly
// "True". "true", "TRUE" or an empty value never flies, whatever is stored.
TEST(Startup, FlyInNeedsBothTheSettingAndTheExactWordTrue) {
    struct Case {
        const char* setting;
        const char* description;
        bool flies;
    } cases[] = {{"<absent>", "True", true},
                 {"False", "True", false},
                 {"True", "true", false},
                 {"True", "TRUE", false},
                 {"True", "", false}};
    for (const auto& c : cases) {
        Runtime rt;
        if (std::string(c.setting) != "<absent>")
            rt.store("Misc", "Flyin", c.setting);
        rt.description.flyIn = c.description;
        ASSERT_FALSE(rt.startup());
        // 7100 twips is where only a fly-in ends. Without one, the window stays at the default
        // 300.
        const bool flew = MdlMain::frmMain().leftTwips() == 7100;
        EXPECT_EQ(flew, c.flies) << c.setting << " / " << c.description;
        const std::string open = "\"" + rt.path("Buddies/Sounds/open.wav") + "\"";
        // The open sound plays only when there was no fly-in.
        EXPECT_EQ(rt.fakes.sound.playing(rt.path("Buddies/Sounds/open.wav")), !c.flies);
    }
}

// The lock is already taken, so this start ends with code 0. It starts no module, shows no dialog,
// and writes no log even with "debug".
TEST(Startup, ASecondInstanceEndsAtOnceAndStartsNothing) {
    Runtime rt;
    rt.fakes.process.runningElsewhere = {"Mallowkin"};
    EXPECT_TRUE(rt.startup("debug"));
    EXPECT_EQ(rt.fakes.process.ended, 0);
    EXPECT_TRUE(rt.fakes.process.started.empty());
    EXPECT_TRUE(rt.fakes.dialogs.shown.empty());
    EXPECT_FALSE(rt.hasDebugLog());
}

// A first start leaves a handler behind. A later start finds the lock taken, says so on stderr,
// ends with 0, and the request it sends makes the running, hidden buddy visible again.
TEST(Startup, ASecondStartSaysSoAndBringsTheRunningBuddyForward) {
    Runtime rt;
    ASSERT_FALSE(rt.startup());
    // The handler is stored under the lock's name, and the later start's request reaches the
    // running instance through it.
    ASSERT_TRUE(rt.fakes.process.answering.count("Mallowkin")) << "the running buddy listens";
    FrmMain& frm = MdlMain::frmMain();
    // The title's double-click handler hides the window, as the user would.
    frm.lbl_title_DblClick(); // hidden by the user

    // The later start, which finds the lock taken; the fake carries its request to the handler
    // the running instance left.
    rt.fakes.process.runningElsewhere = {"Mallowkin"};
    // Only the first line of stderr is compared, because the test display may add lines after it.
    testing::internal::CaptureStderr();
    EXPECT_TRUE(rt.startup());
    // The offscreen test display adds its own notes after the line.
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.substr(0, said.find('\n') + 1), "Mallowkin is already running\n") << said;
    EXPECT_EQ(rt.fakes.process.ended, 0);
    // asked records one request, sent to the instance running under "Mallowkin".
    EXPECT_EQ(rt.fakes.process.asked, std::vector<std::string>{"Mallowkin"});
    EXPECT_TRUE(frm.isVisible()) << "shown again";
}

// A request to come forward that arrives while the error report is up must not show the half-made
// window beneath it.
TEST(Startup, ARequestToComeForwardBeforeTheBuddyStandsChangesNothing) {
    Runtime rt;
    // The settings cannot be saved where a file stands in their folder's place: the first save
    // fails with the buddy window made, not yet shown, and its report ends the start.
    const QString folder = QFileInfo(rt.fakes.settings.fileOf("Mallowkin")).path();
    // A regular file takes the settings folder's place, so the first save fails with "Not a
    // directory".
    QDir(folder).removeRecursively();
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // whileShown runs while the report is on screen. It calls the running instance's handler just
    // as a later start would.
    rt.fakes.dialogs.whileShown = [&rt](const auto&) {
        // The report is up: a later start must not pop the half-made window up under it.
        ASSERT_TRUE(MdlMain::frmMainLoaded());
        // at() throws if no handler was registered, which fails the test instead of passing it
        // quietly.
        rt.fakes.process.answering.at("Mallowkin")();
        EXPECT_FALSE(MdlMain::frmMain().isVisible());
    };
    EXPECT_TRUE(rt.startup());
    EXPECT_EQ(rt.fakes.process.ended, 1);
    ASSERT_EQ(rt.fakes.dialogs.shown.size(), 1u);
    EXPECT_TRUE(rt.fakes.dialogs.shown[0].text.contains(QLatin1String("could not be saved")))
        << rt.fakes.dialogs.shown[0].text.toStdString();
}

// A stored module that begins with the Builder header is not run itself. The Extractor beside the
// program is started instead, with the module's path and -Extract.
TEST(Startup, ABuilderModuleIsUnpackedByTheExtractorBesideTheProgram) {
    Runtime rt;
    rt.store("File", "EXEname", "Made.exe");
    rt.dir.write("Buddies/Made.exe",
                 std::string("Mallowkin Buddy File\r\n\0\0", 24) + "\x08\x00\x07\x00[Start]");
    rt.put("Extractor", "#!/bin/sh\n");
    ASSERT_FALSE(rt.startup());
    ASSERT_EQ(rt.fakes.process.started.size(), 1u);
    EXPECT_EQ(rt.fakes.process.started[0].program, rt.path("Extractor"));
    EXPECT_EQ(rt.fakes.process.started[0].arguments,
              (std::vector<std::string>{rt.path("Buddies/Made.exe"), "-Extract"}));
}

// UnpackAhead may start the module before startup runs. For each setup, a run with that head start
// must end exactly like one without it: the same ended flag, programs, waits, number of reports
// and stored name. It may start a program only where startup would start the same module.
TEST(Startup, AnUnpackingStartedAheadIsTakenOverOnlyWhenStartupWouldStartTheSameModule) {
    struct Case {
        const char* name;
        QString words;
        std::function<void(Runtime&)> setUp;
        bool startsAhead;
    } cases[] = {
        {"the stored module", "debug", [](Runtime&) {}, true},
        {"a module made by Builder", "",
         [](Runtime& rt) {
             rt.store("File", "EXEname", "Made.exe");
             rt.dir.write("Buddies/Made.exe",
                          std::string("Mallowkin Buddy File\r\n\0\0", 24) + "\x08\x00\x07\x00[Start]");
             rt.put("Extractor", "#!/bin/sh\n");
         },
         true},
        {"\"remove\" clears the files first", "remove", [](Runtime&) {}, false},
        {"another instance runs", "", [](Runtime& rt) { rt.fakes.process.runningElsewhere = {"Mallowkin"}; },
         false},
        {"the lock cannot be taken", "",
         [](Runtime& rt) { rt.fakes.process.lockFails["Mallowkin"] = "no lock folder"; }, false},
        {"a name that leaves the Buddies folder", "",
         [](Runtime& rt) { rt.store("File", "EXEname", "../Ravenelle.exe"); }, false},
        {"a missing module", "", [](Runtime& rt) { rt.store("File", "EXEname", "Gone.exe"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same start with and without the head start, each on a fresh machine: the same
        // programs started, the same waits and the same reports.
        const auto run = [&](bool ahead) {
            Runtime rt;
            c.setUp(rt);
            // The programs that did start (a start that fails is tried again in its place).
            std::vector<std::string> ran;
            // Wraps the fake's own onStart, captured by value, so the unpacking still happens. It
            // records each program by its path below the Runtime's root, with the rt.path("")
            // prefix removed.
            rt.fakes.process.onStart = [&, unpack = rt.fakes.process.onStart](const auto& started) {
                auto end = unpack(started);
                ran.push_back(started.program.substr(rt.path("").size()));
                return end;
            };
            // The head start runs with the same words that startup then gets, and may start at
            // most one program.
            if (ahead) {
                MdlMain::UnpackAhead(c.words);
                EXPECT_EQ(ran.size(), c.startsAhead ? 1u : 0u);
            }
            const bool ended = rt.startup(c.words);
            return std::tuple(ended, ran, rt.fakes.process.waits, rt.fakes.dialogs.shown.size(),
                              rt.setting("File", "EXEname"));
        };
        const auto plain = run(false);
        // The tuples compare element by element, so any difference in programs, waits or reports
        // fails the case.
        EXPECT_EQ(run(true), plain);
    }
}

// The head start runs Ravenelle.exe while that is still stored. After the store changes to
// Other.exe, startup must wait for the first run to end before starting the second, because both
// unpack into the same folder.
TEST(Startup, AModuleChangedAfterTheHeadStartUnpacksAfterIt) {
    Runtime rt;
    // Nothing is stored yet, so the head start runs the default module.
    MdlMain::UnpackAhead({});
    rt.store("File", "EXEname", "Other.exe");
    rt.writeModule("Other.exe");
    // 99 cannot occur as a real count, so a start that never happened shows up as a failure.
    std::size_t waitsBeforeOther = 99;
    // Records how many waits came before each start. The last start is Other.exe, so the value
    // kept is the count before it.
    rt.fakes.process.onStart = [&, unpack = rt.fakes.process.onStart](const auto& started) {
        waitsBeforeOther = rt.fakes.process.waits.size();
        return unpack(started);
    };
    ASSERT_FALSE(rt.startup());
    // One wait, for the head start's run, came before Other.exe started.
    EXPECT_EQ(waitsBeforeOther, 1u) << "the first run ends before the second writes to the same folder";
    ASSERT_EQ(rt.fakes.process.started.size(), 2u);
    EXPECT_EQ(rt.fakes.process.started[0].program, rt.path("Buddies/Ravenelle.exe"));
    EXPECT_EQ(rt.fakes.process.started[1].program, rt.path("Buddies/Other.exe"));
    // Two waits of 10000 ms, one for each module.
    EXPECT_EQ(rt.fakes.process.waits, (std::vector<std::uint32_t>{10000, 10000}));
    EXPECT_EQ(MdlMain::BuddyExeName, "Other.exe");
}

// With moduleEnd empty, the module never ends. Startup waits its 10000 ms, then goes on without a
// report.
TEST(Startup, AModuleStillRunningAfterTenSecondsIsLeftToFinish) {
    Runtime rt;
    rt.moduleEnd = std::nullopt;
    const auto before = rt.fakes.clock.elapsed();
    ASSERT_FALSE(rt.startup());
    EXPECT_GE(rt.fakes.clock.elapsed() - before, 10000u);
    EXPECT_TRUE(rt.fakes.dialogs.shown.empty());
}

// Each case fails the start in a different way. Every one must end the program with code 1, show a
// single "Error!" dialog with the exact text, and end the log with an error section naming
// Startup. storedAfter shows whether the stored name went back to the default.
TEST(Startup, EveryFailureIsReportedUnderStartupAndEndsTheProgram) {
    // The module unpacks, then `spoil` damages what it wrote.
    auto unpackThen = [](Runtime& rt, std::function<void(Runtime&)> spoil) {
        // rt is captured by reference, since the Runtime outlives the startup run that calls this.
        rt.fakes.process.onStart = [&rt, unpack = rt.fakes.process.onStart, spoil](const auto& started) {
            auto end = unpack(started);
            spoil(rt);
            return end;
        };
    };
    struct Case {
        const char* what;
        std::function<void(Runtime&)> arrange;
        int number;
        std::string description;
        const char* storedAfter; // File/EXEname once the report is up
    } cases[] = {
        {"missing module", [](Runtime& rt) { rt.store("File", "EXEname", "Gone.exe"); }, 53, "File not found",
         "Ravenelle.exe"},
        {"module name with a folder", [](Runtime& rt) { rt.store("File", "EXEname", "../Ravenelle.exe"); },
         52, "Bad file name or number", "Ravenelle.exe"},
        {"module name with a backslash", [](Runtime& rt) { rt.store("File", "EXEname", "x\\Ravenelle.exe"); },
         52, "Bad file name or number", "Ravenelle.exe"},
        {"a text file as the module",
         [](Runtime& rt) {
             rt.store("File", "EXEname", "Broken.exe");
             // Starting the text file as a program throws Permission denied. The report has to
             // explain both ways the file was tried.
             rt.fakes.process.onStart = [](const auto&) -> std::optional<platform::ProcessExit> {
                 throw platform::VbError::standard(platform::vberr::PermissionDenied);
             };
         },
         70,
         "The buddy module Broken.exe cannot run: it is no module made by Builder, and starting it as a "
         "program "
         "failed (Permission denied)",
         "Ravenelle.exe"},
        {"module that fails",
         [](Runtime& rt) {
             // The module exits with status 3 and says nothing, so the report gives only the
             // status.
             rt.moduleEnd = platform::ProcessExit{3, false};
         },
         5, "The buddy module Ravenelle.exe could not unpack its buddy (exit status 3)", "<absent>"},
        {"module that says why",
         [](Runtime& rt) {
             // The report keeps only "Extractor: Ravenelle.exe: record 3 is cut short", trimmed of
             // its trailing space. The "reading" line before it and the blank lines after it are
             // dropped.
             rt.moduleEnd = platform::ProcessExit{
                 1, false, "reading\n  Extractor: Ravenelle.exe: record 3 is cut short \n\n"};
         },
         5,
         "The buddy module Ravenelle.exe could not unpack its buddy (exit status 1): Extractor: "
         "Ravenelle.exe: "
         "record 3 is cut short",
         "<absent>"},
        {"first frame no picture",
         [&](Runtime& rt) {
             rt.store("File", "EXEname", "Other.exe");
             rt.writeModule("Other.exe");
             unpackThen(rt,
                        [](Runtime& r) { r.put("Buddies/Images/Normal/Blink/0.gif", "GIF89a, cut short"); });
         },
         481, "Invalid picture", "Ravenelle.exe"},
        {"fly-in picture no picture",
         [&](Runtime& rt) {
             rt.description.flyIn = "True";
             unpackThen(rt, [](Runtime& r) { r.put("Buddies/Images/Rnd/Fly.gif", "no picture"); });
         },
         481, "Invalid picture", "<absent>"},
        // A value that does not convert is named with its key and file (DESCRIPTION stands for
        // the unpacked buddy's Settings.ini).
        {"no [Time] Top", [](Runtime& rt) { rt.description.withTimeTop = false; }, 13,
         "Type mismatch: [Time] Top in 'DESCRIPTION' is missing or empty", "<absent>"},
        {"[Time] Left no number", [](Runtime& rt) { rt.description.timeLeft = "left"; }, 13,
         "Type mismatch: [Time] Left in 'DESCRIPTION' holds \"left\", which is not a number", "<absent>"},
        {"[Dock] Height too big", [](Runtime& rt) { rt.description.dockHeight = "3000000000"; }, 6,
         "Overflow: [Dock] Height in 'DESCRIPTION' holds \"3000000000\", which is beyond the range of a "
         "whole number",
         "<absent>"},
        {"[Misc] ShutDownTime no number", [](Runtime& rt) { rt.description.shutDownTime = "abc"; }, 13,
         "Type mismatch: [Misc] ShutDownTime in 'DESCRIPTION' holds \"abc\", which is not a whole number",
         "<absent>"},
        {"[Misc] ShutDownTime beyond 32 bits",
         [](Runtime& rt) { rt.description.shutDownTime = "99999999999"; }, 6,
         "Overflow: [Misc] ShutDownTime in 'DESCRIPTION' holds \"99999999999\", which is beyond the range "
         "of a whole number",
         "<absent>"},
        {"a shut-down wait of 27 hours", [](Runtime& rt) { rt.description.shutDownTime = "99999999"; }, 380,
         "Invalid property value: [Misc] ShutDownTime=99999999 cannot be used: Close waits 0 to 10000 "
         "milliseconds for the closing sound",
         "<absent>"},
        {"[Misc] ShutDownTime empty", [](Runtime& rt) { rt.description.shutDownTime = ""; }, 13,
         "Type mismatch: [Misc] ShutDownTime in 'DESCRIPTION' is missing or empty", "<absent>"},
        {"the instance lock cannot be taken",
         [](Runtime& rt) {
             rt.fakes.process.lockFails["Mallowkin"] = "The lock that keeps Mallowkin to one instance cannot "
                                                       "be taken: /cfg/Mallowkin.lock (Permission denied)";
         },
         70,
         "The lock that keeps Mallowkin to one instance cannot be taken: /cfg/Mallowkin.lock (Permission "
         "denied)",
         "<absent>"},
        // Sizes and places with no room on the desktop or in the buddy's 80 x 60 pictures (the
        // offscreen desktop is 800 pixels high).
        {"a picture 65535 pixels wide",
         [](Runtime& rt) {
             // 983025 twips / 15 = 65535 pixels, well beyond the 80-pixel picture.
             rt.description.widthText = "983025";
             rt.description.flyIn = "True";
         },
         380,
         "Invalid property value: [Picture] Width=983025 cannot be used: the window would be 65535 pixels "
         "wide, and it may be 1 to 80 (the buddy's largest picture is 80 pixels wide)",
         "<absent>"},
        {"a picture of no height", [](Runtime& rt) { rt.description.heightText = "7"; }, 380,
         "Invalid property value: [Picture] Height=7 cannot be used: the window would be 0.4666667 "
         "pixels high, and it may be 1 to 60 (the buddy's largest picture is 60 pixels high)",
         "<absent>"},
        {"a clock label far off", [](Runtime& rt) { rt.description.timeLeft = "1e30"; }, 380,
         "Invalid property value: [Time] Left=1e+30 cannot be used: the clock label may stand 80 pixels at "
         "most from the picture's left edge (its largest picture's width)",
         "<absent>"},
        {"a dock height beyond the desktop", [](Runtime& rt) { rt.description.dockHeight = "-12015"; }, 380,
         "Invalid property value: [Dock] Height=-12015 cannot be used: a buddy may sink onto a window or "
         "float above it by 12000 twips at most (the desktop's height)",
         "<absent>"},
        {"a stored place no window can have", [](Runtime& rt) { rt.store("Form", "Top", "-491536"); }, 380,
         "Invalid property value: the setting Form/Top=-491536 cannot be used: a window's place is -491520 "
         "to 491505 twips (-32768 to 32767 pixels)",
         "<absent>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Runtime rt;
        c.arrange(rt);
        // The stored name is read before startup, because the expected fallback line names the
        // module that was stored, not the default one.
        const QString stored = rt.setting("File", "EXEname");
        ASSERT_TRUE(rt.startup());
        EXPECT_EQ(rt.fakes.process.ended, 1);
        ASSERT_EQ(rt.fakes.dialogs.shown.size(), 1u);
        EXPECT_EQ(rt.fakes.dialogs.shown[0].title, "Error!");
        // A stored module other than the default is named, with what the next start does.
        std::string fallBack;
        // The fallback line appears only where the start restores the default buddy and a
        // different name had been stored.
        if (std::string(c.storedAfter) == "Ravenelle.exe" && stored != "<absent>") {
            const std::string name = stored.toStdString();
            // A plain name is shown with its path under Buddies. A name holding a path is shown
            // just as stored.
            const std::string file = isPlainModuleName(name) ? rt.path("Buddies/" + name) : name;
            fallBack = "The buddy module " + file +
                       " could not be started; the next start uses the default buddy.\r\n";
        }
        std::string description = c.description;
        // 11 is the length of "DESCRIPTION". It is replaced by the path of the unpacked
        // Settings.ini.
        if (const auto at = description.find("DESCRIPTION"); at != std::string::npos)
            description.replace(at, 11, rt.path("Buddies/Settings.ini"));
        EXPECT_EQ(
            rt.fakes.dialogs.shown[0].text.toStdString(),
            "There has been an error, please submit an error report along with the generated log file.\r\n"
            "Mallowkin will now close to prevent damage to your computer\r\n\r\nError: " +
                description + "\r\n" + fallBack + "Log file: " + rt.path("Debug.log"));
        // The log ends in "\r\n\r\n", so the split's last two parts are empty, and the last eight
        // parts form the error section.
        const auto lines = split(rt.debugLog(), "\r\n");
        ASSERT_GE(lines.size(), 8u);
        const std::vector<std::string> tail(lines.end() - 8, lines.end());
        EXPECT_EQ(tail,
                  (std::vector<std::string>{"Error generated:", "Error number: " + std::to_string(c.number),
                                            "Source: Mallowkin", "Description: " + description,
                                            "Help context: 0", "Sub or Function: Startup", "", ""}));
        // The log names the module that failed, even where the default one is stored again.
        EXPECT_EQ(lines.at(2),
                  "Loaded buddy: " + (stored == "<absent>" ? "Ravenelle.exe" : stored.toStdString()));
        EXPECT_EQ(rt.setting("File", "EXEname"), c.storedAfter);
        // A failed start never adds the tray icon.
        EXPECT_EQ(rt.fakes.tray.calls, std::vector<QString>{}) << "no icon after a failed start";
    }
    // A name holding "../" is refused before any program is started.
    Runtime rt;
    rt.store("File", "EXEname", "../Ravenelle.exe");
    rt.startup();
    EXPECT_TRUE(rt.fakes.process.started.empty()) << "a name with a path is never started";
}

// checkShutDownTime lets 0 to 10000 ms through and refuses anything else with error 380, giving
// the key and the value. Both 0 and 10000 pass, while 10001 and -1 are refused.
TEST(DescriptionBounds, AShutDownWaitBeyondTenSecondsIsRefusedWithItsKey) {
    const std::string rule = " cannot be used: Close waits 0 to 10000 milliseconds for the closing sound";
    const std::pair<std::int32_t, std::string> cases[] = {
        {0, ""},
        {10000, ""},
        {10001, "Invalid property value: [Misc] ShutDownTime=10001" + rule},
        {99999999, "Invalid property value: [Misc] ShutDownTime=99999999" + rule},
        {-1, "Invalid property value: [Misc] ShutDownTime=-1" + rule},
    };
    // A case that passes must expect no refusal. A case that throws must carry number 380 and
    // exactly the expected text.
    for (const auto& [ms, refusal] : cases) {
        try {
            checkShutDownTime(ms);
            EXPECT_EQ(refusal, "") << ms << " passed";
        } catch (const platform::VbError& e) {
            EXPECT_EQ(e.number(), 380);
            EXPECT_EQ(e.description(), refusal);
        }
    }
}

// The module's path is a FIFO or a folder. The start must report it without opening it and without
// starting anything, and the head start must leave it alone too.
TEST(Startup, AModuleThatIsNoRegularFileIsReportedWithoutOpeningIt) {
    // Each makes the thing in the module's place and returns what must stay open meanwhile. The
    // FIFO's writer stays open and it holds enough for two looks at its start: a start that opens
    // it goes on rather than hanging.
    using Make = std::function<platform::FileDescriptor(const std::string&)>;
    const std::pair<const char*, Make> cases[] = {
        {"a FIFO",
         [](const std::string& module) {
             // Opening the FIFO read-write does not block, and it gives the FIFO a writer.
             EXPECT_EQ(::mkfifo(module.c_str(), 0600), 0);
             platform::FileDescriptor writer(::open(module.c_str(), O_RDWR | O_CLOEXEC));
             const std::string bytes(48, 'x');
             // 48 bytes sit in the FIFO, so a read of the module's start would return instead of
             // blocking.
             EXPECT_EQ(::write(writer.get(), bytes.data(), bytes.size()), ssize_t(bytes.size()));
             // The writer is returned so that it stays open for the whole case.
             return writer;
         }},
        {"a folder",
         [](const std::string& module) {
             // A folder needs nothing kept open, so an empty descriptor is returned.
             std::filesystem::create_directory(module);
             return platform::FileDescriptor();
         }},
    };
    for (const auto& [kind, make] : cases) {
        SCOPED_TRACE(kind);
        Runtime rt;
        const std::string module = rt.path("Buddies/Ravenelle.exe");
        // The Runtime already put a module there, so it is removed before the FIFO or folder is
        // made.
        std::filesystem::remove(module);
        const platform::FileDescriptor held = make(module);
        // The head start runs first and must not open or start the odd file either.
        MdlMain::UnpackAhead({});
        ASSERT_TRUE(rt.startup());
        EXPECT_EQ(rt.fakes.process.ended, 1);
        // No program was started, neither by the head start nor by startup.
        EXPECT_TRUE(rt.fakes.process.started.empty());
        ASSERT_EQ(rt.fakes.dialogs.shown.size(), 1u);
        const std::string text = rt.fakes.dialogs.shown[0].text.toStdString();
        EXPECT_NE(text.find("Error: Path/File access error: '" + module + "' is " + kind +
                            ", not a regular file\r\n"),
                  std::string::npos)
            << text;
    }
}

// The stored module fails while unpacking. The report ends the start, the module file stays, and
// the next run goes back to the default buddy with no report.
TEST(Startup, AStoredModuleThatFailsLeavesItsFileAndTheNextStartShowsTheDefaultBuddy) {
    Runtime rt;
    rt.store("File", "EXEname", "Broken.exe");
    rt.writeModule("Broken.exe");
    // Only Broken.exe fails, with exit status 1 and a message. Any other program unpacks as usual.
    rt.fakes.process.onStart = [&rt, unpack = rt.fakes.process.onStart](const auto& started) {
        if (started.program == rt.path("Buddies/Broken.exe"))
            return std::optional<platform::ProcessExit>(
                platform::ProcessExit{1, false, "Extractor: no buddy\n"});
        return unpack(started);
    };
    ASSERT_TRUE(rt.startup());
    ASSERT_EQ(rt.fakes.process.started.size(), 1u);
    // The module's error output is kept, so its message reaches the log.
    EXPECT_EQ(rt.fakes.process.started[0].errors, platform::ErrorOutput::Kept) << "its own words are wanted";
    EXPECT_NE(rt.debugLog().find("(exit status 1): Extractor: no buddy\r\n"), std::string::npos)
        << rt.debugLog();
    EXPECT_TRUE(std::filesystem::exists(rt.path("Buddies/Broken.exe")));

    // resetForTests clears program-wide state, as a new run of the program would. The dialogs are
    // cleared so that the next check sees only this run.
    MdlMain::resetForTests(); // the next run of the program
    rt.fakes.dialogs.shown.clear();
    ASSERT_FALSE(rt.startup());
    EXPECT_EQ(rt.fakes.process.started.back().program, rt.path("Buddies/Ravenelle.exe"));
    EXPECT_TRUE(MdlMain::frmMain().isVisible());
    EXPECT_TRUE(rt.fakes.dialogs.shown.empty());
    // The failed start stored the default name, so this run starts Ravenelle.exe.
    EXPECT_EQ(rt.setting("File", "EXEname"), "Ravenelle.exe");
}

// A name is refused only for "/", for "\", or when it is empty, "." or "..". Double dots inside a
// name or at its ends are allowed.
TEST(Startup, ModuleNamesAreRefusedOnlyForASeparatorOrAFolderOfTheirOwn) {
    struct Case {
        const char* name;
        bool plain;
    } cases[] = {{"Raven..2.exe", true},
                 {"..exe", true},
                 {"Raven..", true},
                 {".Raven.exe", true},
                 {"", false},
                 {".", false},
                 {"..", false},
                 {"../Ravenelle.exe", false},
                 {"a/b.exe", false},
                 {"a\\b.exe", false}};
    for (const auto& c : cases)
        EXPECT_EQ(isPlainModuleName(c.name), c.plain) << c.name;

    // A name with ".." inside is stored, started from Buddies and loaded like any other.
    Runtime rt;
    rt.store("File", "EXEname", "Raven..2.exe");
    rt.writeModule("Raven..2.exe");
    ASSERT_FALSE(rt.startup());
    EXPECT_EQ(rt.fakes.process.started.at(0).program, rt.path("Buddies/Raven..2.exe"));
    EXPECT_EQ(MdlMain::BuddyExeName, "Raven..2.exe");
}

// "debug" and "remove" are found as case-sensitive substrings anywhere in the line. "xdebugx"
// switches debug on, while "Debug Remove" matches neither word.
TEST(Startup, CommandLineWordsAreCaseSensitiveSubstrings) {
    struct Case {
        const char* line;
        bool debug;
        bool removed;
    } cases[] = {{"/remove /debug", true, true},
                 {"xdebugx", true, false},
                 {"Debug Remove", false, false},
                 {"", false, false},
                 {"removedebug", true, true}};
    for (const auto& c : cases) {
        Runtime rt;
        // An extra Walk picture is added, so whether "remove" cleared the pictures can be seen.
        testbuddy::writeBuddy(rt.buddies());
        rt.put("Buddies/Images/Walk/Left/0.gif");
        // The module writes nothing this time, so what "remove" cleared stays cleared.
        rt.fakes.process.onStart = [](const auto&) {
            return std::optional<platform::ProcessExit>(platform::ProcessExit{});
        };
        rt.startup(c.line);
        EXPECT_EQ(MdlMain::DebugMode, c.debug) << c.line;
        // The Walk folder is gone only where "remove" was found.
        EXPECT_EQ(!std::filesystem::exists(rt.path("Buddies/Images/Walk")), c.removed) << c.line;
    }
}

// With "debug", a snapshot log is written after the start. It lists each timer's state and holds
// no error section. A later snapshot replaces it instead of being added to it.
TEST(Debuglog, DebugModeWritesTheTimersAfterStartUpAndNoErrorSection) {
    Runtime rt;
    // The tick starts at 5000, so the total runtime line depends on StartTick and not on a clock
    // at zero.
    rt.fakes.clock.setTick(5000);
    ASSERT_FALSE(rt.startup("debug"));
    ASSERT_TRUE(rt.hasDebugLog());
    const auto lines = split(rt.debugLog(), "\r\n");
    // 14 parts: the two lines stamped with time, the 10 lines listed below, and the two empty
    // parts left by the trailing "\r\n\r\n".
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(lines[0].rfind("Log generated @ ", 0), 0u);
    EXPECT_EQ(lines[1], "Total runtime: " + std::to_string(rt.fakes.clock.tickMs() - MdlMain::StartTick));
    const std::vector<std::string> rest(lines.begin() + 2, lines.end());
    EXPECT_EQ(rest,
              (std::vector<std::string>{"Loaded buddy: Ravenelle.exe", "", "", "Tmr_WindowDock: True",
                                        "Tmr_Chime: True", "Tmr_Error: True", "Tmr_Float: False",
                                        "Tmr_Rnd: True", "Tmr_Breathe: True", "Tmr_Blink: True", "", ""}));
    EXPECT_TRUE(rt.fakes.dialogs.shown.empty());
    EXPECT_EQ(rt.fakes.process.ended, -1);

    // Each snapshot replaces the last.
    MdlMain::frmMain().Tmr_Float.setEnabled(true);
    // UpdateIconTray writes a new snapshot, which must show Float's new state and no longer the
    // old one.
    MdlMain::UpdateIconTray(0);
    EXPECT_NE(rt.debugLog().find("Tmr_Float: True"), std::string::npos);
    EXPECT_EQ(rt.debugLog().find("Tmr_Float: False"), std::string::npos);
}

TEST(Debuglog, AWholeErrorNumberHasNoFractionAndSourceAndHelpContextAreKept) {
    Runtime rt;
    ASSERT_FALSE(rt.startup());
    try {
        // The first argument true makes this end the program. The fake throws EndedNow, which is
        // caught so that the log can be read.
        MdlMain::WriteErrorLog(true, 481, "Picture", "Invalid picture", "1000481", "Blink");
    } catch (const platform::fake::EndedNow&) {
    }
    const std::string log = rt.debugLog();
    // 481 is written as a whole number without a fraction, and the given source, help context and
    // routine appear as passed.
    EXPECT_NE(log.find("\r\nError number: 481\r\nSource: Picture\r\nDescription: Invalid picture\r\n"
                       "Help context: 1000481\r\nSub or Function: Blink\r\n\r\n"),
              std::string::npos)
        << log;
}

// While the report is up, no timer handler may run and no second report may be made. The log the
// report names is already on disk at that point.
TEST(Debuglog, WhileAnErrorReportIsUpNoTimerRunsAndNoOtherReportIsMade) {
    Runtime rt;
    // Nothing is unpacked, so every handler that shows a picture would fail in turn.
    rt.store("File", "EXEname", "Gone.exe");
    std::string logWhileShown;
    bool animated = false;
    // whileShown runs with the report on screen. It reads the log and advances the clock so that
    // every timer falls due.
    rt.fakes.dialogs.whileShown = [&](const auto&) {
        logWhileShown = rt.debugLog();
        rt.fakes.clock.advance(20000); // every timer of the buddy window falls due, several times
        animated = MdlMain::Animating; // a blink or breath that began would have stopped half way
        MdlMain::Blink();              // a handler run by something else than a timer fails as well
    };
    ASSERT_TRUE(rt.startup());
    EXPECT_FALSE(animated) << "a timer's handler ran under the report";
    EXPECT_EQ(rt.fakes.dialogs.shown.size(), 1u);
    const std::string log = rt.debugLog();
    EXPECT_EQ(logWhileShown, log) << "the log the box names is on disk while the box is up";
    // "Sub or Function: Startup" is 24 characters, and the two "\r\n" make 28. The log therefore
    // ends with the startup error, with no section after it.
    EXPECT_EQ(log.substr(log.size() - 28), "Sub or Function: Startup\r\n\r\n");
    EXPECT_EQ(rt.fakes.process.ended, 1);
}

// Debug.log is a folder. The report still says the log could not be written, and the program still
// ends with code 1.
TEST(Debuglog, AnErrorReportWhoseLogCannotBeWrittenSaysSoAndStillEnds) {
    Runtime rt;
    std::filesystem::create_directories(rt.path("Debug.log"));
    rt.store("File", "EXEname", "Gone.exe");
    ASSERT_TRUE(rt.startup());
    EXPECT_EQ(rt.fakes.process.ended, 1);
    ASSERT_EQ(rt.fakes.dialogs.shown.size(), 1u);
    const std::string text = rt.fakes.dialogs.shown[0].text.toStdString();
    // The expectation stops at " (", because the reason the system gives for the failed write is
    // not fixed here.
    const std::string expected = "\r\nError: File not found\r\nThe buddy module " +
                                 rt.path("Buddies/Gone.exe") +
                                 " could not be started; the next start uses the default buddy.\r\nThe log "
                                 "file could not be written: " +
                                 rt.path("Debug.log") + " (";
    EXPECT_NE(text.find(expected), std::string::npos) << text;
}

// Shutdown first wakes the sleeping buddy and shows it sitting. It saves place and flags, plays
// close.wav, removes the tray icon, waits the description's 1500 ms plus 200 ms, then unloads the
// four forms in order and ends with code 0.
TEST(Shutdown, SavesPositionAndFlagsPlaysCloseRemovesTheIconWaitsAndEnds) {
    Runtime rt;
    rt.description.shutDownTime = "1500";
    ASSERT_FALSE(rt.startup());
    FrmMain& frm = MdlMain::frmMain();
    frm.moveTwips(4515, 3000);
    MdlMain::DockFree = false;
    MdlMain::SoundOn = true;
    // Active(0) puts the buddy to sleep, which shutdown must undo first.
    MdlMain::Active(0);
    ASSERT_TRUE(MdlMain::Asleep);

    const auto start = rt.fakes.clock.elapsed();
    std::vector<std::string> unloaded;
    bool iconGoneBeforeUnload = false;
    std::uint64_t waited = 0;
    // The about form unloads first. At that point the hook checks that the tray icon is gone and
    // measures how long shutdown has waited.
    MdlMain::unloadFrmAbout = [&] {
        unloaded.push_back("about");
        iconGoneBeforeUnload = !rt.fakes.tray.shown;
        waited = rt.fakes.clock.elapsed() - start;
    };
    MdlMain::unloadFrmMenu = [&] { unloaded.push_back("menu"); };
    MdlMain::unloadFrmSelect = [&] { unloaded.push_back("select"); };
    MdlMain::unloadFrmSettings = [&] { unloaded.push_back("settings"); };
    ASSERT_TRUE(rt.shutdown());

    EXPECT_EQ(rt.fakes.process.ended, 0);
    EXPECT_FALSE(MdlMain::Asleep) << "woken first";
    EXPECT_EQ(frm.picturePath().toStdString(), rt.path("Buddies/Images/Sit/Blink/0.gif"));
    EXPECT_EQ(rt.setting("Form", "Top"), "3000");
    EXPECT_EQ(rt.setting("Form", "Left"), "4515");
    EXPECT_EQ(rt.setting("Dock", "Free"), "False");
    EXPECT_EQ(rt.setting("Dock", "Active"), "False");
    EXPECT_EQ(rt.setting("Sound", "Use"), "True");
    EXPECT_TRUE(rt.fakes.sound.playing(rt.path("Buddies/Sounds/close.wav")));
    EXPECT_EQ(rt.fakes.tray.calls.back(), "remove");
    EXPECT_TRUE(iconGoneBeforeUnload);
    // 1500 ms for the close sound plus 200 ms of delay.
    EXPECT_GE(waited, 1500u + 200u) << "the close sound's wait and the delay";
    EXPECT_EQ(unloaded, (std::vector<std::string>{"about", "menu", "select", "settings"}));
    EXPECT_FALSE(frm.isVisible());
}

TEST(Shutdown, TheSystemAskingToEndClosesTheBuddyWindowAndSavesItsPlace) {
    Runtime rt;
    ASSERT_FALSE(rt.startup());
    MdlMain::frmMain().moveTwips(1500, 2250);
    // The start registers an end-request handler with the process fake.
    ASSERT_TRUE(rt.fakes.process.endRequest);
    // The system's request ends the program. The fake throws EndedNow, and the place is saved
    // before that.
    EXPECT_THROW(rt.fakes.process.endRequest(), platform::fake::EndedNow);
    EXPECT_EQ(rt.setting("Form", "Left"), "1500");
    EXPECT_EQ(rt.setting("Form", "Top"), "2250");
}

// After a fly-in, shutdown saves the resting place of 7100 twips, not the stored place from
// before.
TEST(Shutdown, AfterAFlyInThePlaceWhereTheBuddyRestsIsSaved) {
    Runtime rt;
    rt.description.flyIn = "True";
    ASSERT_FALSE(rt.startup());
    ASSERT_TRUE(rt.shutdown());
    EXPECT_EQ(rt.setting("Form", "Left"), "7100");
}

// RemoveBuddyFiles removes the buddy's known image folders, loose images, Sounds and the
// Extractor's record. Settings.ini, the modules and unknown folders stay. It also runs quietly
// when Images is missing.
TEST(RemoveBuddyFiles, ClearsImagesAndSoundsButKeepsDescriptionModulesAndUnknownFolders) {
    Runtime rt;
    testbuddy::writeBuddy(rt.buddies());
    rt.put("Buddies/Images/Walk/Left/0.gif");
    rt.put("Buddies/Images/Walk/Right/0.gif");
    rt.put("Buddies/Images/Rnd/Extra/keep.gif");
    rt.put("Buddies/Images/loose.gif");
    rt.put("Buddies/Other.exe");
    rt.put("Buddies/.Extractor.unpacked"); // the Extractor's record of the tree
    MdlMain::RemoveBuddyFiles();

    struct Expect {
        const char* path;
        bool stays;
    } expectations[] = {
        {"Buddies/Settings.ini", true},
        {"Buddies/Ravenelle.exe", true},
        {"Buddies/Other.exe", true},
        {"Buddies/Images/Rnd/Extra/keep.gif", true},
        {"Buddies/Images/Rnd", true},
        {"Buddies/Images", true},
        {"Buddies/Images/Rnd/Fly.gif", false},
        {"Buddies/Images/Normal", false},
        {"Buddies/Images/Sit", false},
        {"Buddies/Images/Walk", false},
        {"Buddies/Images/loose.gif", false},
        {"Buddies/Sounds", false},
        {"Buddies/.Extractor.unpacked", false},
    };
    for (const auto& e : expectations)
        EXPECT_EQ(std::filesystem::exists(rt.path(e.path)), e.stays) << e.path;

    // With Images gone, a second run must find nothing to remove and still leave Settings.ini.
    std::filesystem::remove_all(rt.path("Buddies/Images"));
    MdlMain::RemoveBuddyFiles(); // nothing there: runs to its end quietly
    EXPECT_TRUE(std::filesystem::exists(rt.path("Buddies/Settings.ini")));
}

// Images is a link to the user's own pictures, and Sounds holds a link to a user file. "remove"
// must delete the links themselves, never what they point to, even where the folder names match
// the buddy's.
TEST(RemoveBuddyFiles, ALinkedImagesFolderGoesAsALinkAndEverythingItPointsToStays) {
    Runtime rt;
    // The user's own pictures, with folders named as the buddy's, and a link to them in the tree.
    const std::filesystem::path pictures = rt.path("Pictures");
    for (const char* file : {"holiday.gif", "Normal/Breathe/0.gif", "Rnd/Fly.gif", "Walk/Left/0.gif"})
        rt.put(std::string("Pictures/") + file);
    // The link has the name of the buddy's Images folder, and its target has folders named like
    // the buddy's.
    std::filesystem::create_symlink(pictures, rt.path("Buddies/Images"));
    rt.put("Buddies/Sounds/open.wav");
    rt.put("Pictures/tune.wav");
    // A linked file inside a folder that remove deletes as a whole.
    std::filesystem::create_symlink(rt.path("Pictures/tune.wav"), rt.path("Buddies/Sounds/tune.wav"));

    // The module this start runs writes nothing, so what is left is what "remove" left.
    rt.fakes.process.onStart = [](const auto&) { return std::optional<platform::ProcessExit>{}; };
    rt.startup("remove");

    // Every target, including the linked sound, is still a regular file.
    for (const char* file :
         {"holiday.gif", "Normal/Breathe/0.gif", "Rnd/Fly.gif", "Walk/Left/0.gif", "tune.wav"})
        EXPECT_TRUE(std::filesystem::is_regular_file(pictures / file)) << file;
    // The error_code overload returns false for a missing path instead of throwing.
    std::error_code ignored;
    EXPECT_FALSE(std::filesystem::is_symlink(rt.path("Buddies/Images"), ignored)) << "the link itself goes";
    // Sounds is gone together with the link inside it, while the file it pointed to stays.
    EXPECT_FALSE(std::filesystem::exists(rt.path("Buddies/Sounds")));
}
