// SPDX-License-Identifier: GPL-3.0-or-later
#include "TempFolder.h"

#include "platform/VbError.h"
#include "platform/fake/FakePlatform.h"
#include "platform/posix/PosixProcess.h"
#include "platform/qt/SystemClock.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

using platform::fake::FakePlatform;

namespace {

// Runs the real clock and process backends against the operating system. It covers a system-clock
// timer source and child processes started from argument lists, with their exit codes, signals and
// kept error output. It also covers the errors raised when a program cannot start, the per-app
// single-instance lock, and the local socket through which a later start reaches the running one.
// RealProcess builds a FakePlatform and then installs SystemClock and PosixProcess in its place,
// once the shared QCoreApplication exists. The tests steer where locks and sockets go through
// XDG_RUNTIME_DIR and XDG_CONFIG_HOME, and unset them again at the end.
QCoreApplication& app() {
    // Qt needs argc and argv to stay valid for as long as the QCoreApplication lives, so they are
    // statics too.
    static int argc = 1;
    static char name[] = "platform_tests";
    static char* argv[] = {name, nullptr};
    // Built once, on the first call, and then shared by every test in the program.
    static QCoreApplication instance(argc, argv);
    return instance;
}

// The real clock and process backends for one test, over the fakes.
struct RealProcess {
    // A member is built before the constructor body runs, so the installs there replace this
    // member's clock and process.
    FakePlatform fakes;
    RealProcess() {
        app();
        platform::Clock::install(std::make_unique<platform::SystemClock>());
        platform::Process::install(std::make_unique<platform::PosixProcess>());
    }
    platform::Process& process() { return platform::Process::get(); }
};

} // namespace

TEST(SystemClock, ATimerSourceTicksFirstAfterItsOwnDelayThenAtItsInterval) {
    RealProcess real;
    platform::Clock& clock = platform::Clock::get();
    std::vector<std::uint32_t> at;
    auto source = clock.makeTimerSource([&] { at.push_back(clock.tickMs()); });
    const std::uint32_t start = clock.tickMs();
    // The checks below expect the first tick well under 800 ms and the second at least 990 ms
    // later, so 1000 is the interval and 20 the first delay.
    source->start(1000, 20);
    // Lets events run 50 ms at a time until two ticks arrive. The 10-second cap on the unsigned
    // tick difference ends the loop if the source never fires.
    while (at.size() < 2 && clock.tickMs() - start < 10000)
        clock.processEventsFor(50);
    // Stopped before the assertions, since a failing ASSERT returns at once.
    source->stop();
    ASSERT_EQ(at.size(), 2u);
    EXPECT_LT(at[0] - start, 800u) << "the first tick after its own delay, not a whole interval";
    EXPECT_GE(at[1] - at[0], 990u) << "then the full interval";
}

TEST(PosixProcess, StartsWithAnArgumentListAndReportsHowItEnded) {
    RealProcess real;
    TempFolder dir;
    const std::string script = dir.file("module.sh");
    // The arguments arrive one by one, blanks and quotes untouched: no shell in between.
    dir.write("module.sh", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args.txt\"\nexit 3\n");
    // Owner read, write and execute, so the script can be started directly.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);

    // Had a shell come in between, "$(touch gotcha)" would have created a file named gotcha and "a
    // b" would have split in two.
    const auto id = real.process().start(script, {"-Extract", "a b", "$(touch gotcha)"});
    const auto end = real.process().waitFor(id, 5000);
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->code, 3);
    EXPECT_FALSE(end->success());
    EXPECT_EQ(dir.read("args.txt"), "-Extract\na b\n$(touch gotcha)\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("gotcha")));

    const auto sleeper = real.process().start("/bin/sleep", {"5"});
    // After 50 ms the sleeper still runs, so waitFor gives no exit.
    EXPECT_EQ(real.process().waitFor(sleeper, 50), std::nullopt);
    ::kill(static_cast<pid_t>(sleeper), SIGTERM);
    // The start id served as the process id for kill, and the end is now reported as signalled.
    const auto killed = real.process().waitFor(sleeper, 5000);
    ASSERT_TRUE(killed.has_value());
    EXPECT_TRUE(killed->signalled);
}

TEST(PosixProcess, KeepsTheEndOfTheErrorOutputOnlyWhenAsked) {
    RealProcess real;
    TempFolder dir;
    const std::string script = dir.file("fail.sh");
    // With "long", 10,000 bytes of noise come before the reason: the kept end still holds it.
    dir.write("fail.sh",
              "#!/bin/sh\n[ \"$1\" = long ] && head -c 10000 /dev/zero | tr '\\0' x >&2 && echo >&2\n"
              "echo 'fail.sh: the reason' >&2\nexit 1\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    const std::string reason = "fail.sh: the reason\n";

    const auto kept =
        real.process().waitFor(real.process().start(script, {}, platform::ErrorOutput::Kept), 5000);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->code, 1);
    EXPECT_EQ(kept->errorOutput, reason);

    const auto tail =
        real.process().waitFor(real.process().start(script, {"long"}, platform::ErrorOutput::Kept), 5000);
    ASSERT_TRUE(tail.has_value());
    // Only the last 4096 bytes are kept. The 10,000 x's, a newline and the 20-byte reason make
    // 10,021 bytes, so the kept end starts among the x's.
    ASSERT_EQ(tail->errorOutput.size(), 4096u);
    // The 23-byte end, two x's plus the echoed newline plus the reason, begins at 4096 − 20 − 3 =
    // 4073.
    EXPECT_EQ(tail->errorOutput.substr(4096 - reason.size() - 3), "xx\n" + reason);

    // Without ErrorOutput::Kept nothing is collected, though the script still writes its reason to
    // its error output.
    const auto shared = real.process().waitFor(real.process().start(script, {}), 5000);
    ASSERT_TRUE(shared.has_value());
    EXPECT_EQ(shared->errorOutput, "");
}

TEST(PosixProcess, AProgramThatCannotStartRaisesTheMatchingError) {
    RealProcess real;
    TempFolder dir;
    dir.write("plain.txt", "no program");
    struct Case {
        std::string program;
        int number;
    } cases[] = {
        {dir.file("missing"), platform::vberr::FileNotFound},
        {dir.file("plain.txt"), platform::vberr::PermissionDenied},
    };
    // A missing path must raise FileNotFound, and a file never made executable must raise
    // PermissionDenied; a start that returns instead counts as a failure.
    for (const auto& c : cases) {
        try {
            real.process().start(c.program, {});
            ADD_FAILURE() << c.program << " started";
        } catch (const platform::VbError& e) {
            EXPECT_EQ(e.number(), c.number) << c.program << ": " << e.description();
        }
    }
}

TEST(PosixProcess, SingleInstanceLockIsHeldPerApp) {
    RealProcess real;
    TempFolder dir;
    // The last argument 1 overwrites any value already set for the variable.
    setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
    // A lock file left by an instance that has ended is taken again.
    dir.write("LockTest.lock", "");
    {
        // Each object locks its own opening of the file, so two in one process are two instances.
        platform::PosixProcess other;
        ASSERT_TRUE(other.lockSingleInstance("LockTest"));
        // The same name is refused while `other` holds it, even within this process.
        EXPECT_FALSE(real.process().lockSingleInstance("LockTest"));
        // Locks are per app name, so another name is free.
        EXPECT_TRUE(real.process().lockSingleInstance("OtherApp"));
    }
    // Gone with the instance that held it.
    platform::PosixProcess later;
    // Destroying `other` released its lock, so it can be taken again.
    EXPECT_TRUE(later.lockSingleInstance("LockTest"));
    unsetenv("XDG_RUNTIME_DIR");
}

TEST(PosixProcess, ALockThatCannotBeTakenIsAnErrorNamingTheFileAndTheCause) {
    TempFolder dir;
    dir.write("file", "");
    // A folder under the lock's own name, so opening it as the lock fails with "Is a directory".
    std::filesystem::create_directories(dir.file("runtime/Folder.lock"));
    struct Case {
        std::string runtime, config, app;
        std::string lockFile, cause;
        int number;
    } cases[] = {
        // No runtime folder: the lock goes to the configuration folder, here below a plain file.
        {dir.file("no-runtime"), dir.file("file/config"), "App", dir.file("file/config/App.lock"),
         "Not a directory", platform::vberr::PathNotFound},
        {dir.file("runtime"), dir.file("config"), "Folder", dir.file("runtime/Folder.lock"), "Is a directory",
         platform::vberr::PathFileAccess},
    };
    for (const auto& c : cases) {
        setenv("XDG_RUNTIME_DIR", c.runtime.c_str(), 1);
        setenv("XDG_CONFIG_HOME", c.config.c_str(), 1);
        // A fresh process object per case, built after that case's variables are set.
        platform::PosixProcess process;
        try {
            process.lockSingleInstance(c.app);
            ADD_FAILURE() << c.lockFile << " taken";
        } catch (const platform::VbError& e) {
            // The cause in parentheses is the system's error text: "Not a directory" maps to
            // PathNotFound and "Is a directory" to PathFileAccess.
            EXPECT_EQ(e.number(), c.number);
            EXPECT_EQ(e.description(), "The lock that keeps " + c.app + " to one instance cannot be taken: " +
                                           c.lockFile + " (" + c.cause + ")");
        }
    }
    unsetenv("XDG_RUNTIME_DIR");
    unsetenv("XDG_CONFIG_HOME");
}

TEST(PosixProcess, ALaterStartReachesTheRunningOneThroughItsPrivateFolderOnly) {
    RealProcess real;
    TempFolder dir;
    // Owner-only access, 0700, as the channel requires of its folder.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
    // Lets Qt events run for up to about a second, 20 passes of up to 50 ms each.
    const auto events = [] {
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    };
    {
        platform::PosixProcess later;
        EXPECT_FALSE(later.askRunningInstance("ChannelTest")) << "nobody listens yet";
    }
    int asked = 0;
    {
        platform::PosixProcess running;
        // Opens ChannelTest.socket in the runtime folder; the function is called whenever a later
        // start asks.
        ASSERT_TRUE(running.answerOtherStarts("ChannelTest", [&] { ++asked; }));
        const auto socket = std::filesystem::status(dir.file("ChannelTest.socket"));
        EXPECT_EQ(socket.type(), std::filesystem::file_type::socket);
        EXPECT_EQ(socket.permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        platform::PosixProcess later;
        EXPECT_TRUE(later.askRunningInstance("ChannelTest"));
        // Runs events until the ask is delivered or about ten seconds pass.
        for (int i = 0; i < 200 && asked == 0; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_EQ(asked, 1);
        EXPECT_FALSE(later.askRunningInstance("OtherApp"));
    }
    // The instance has ended; its socket is left, and nobody answers on it.
    {
        platform::PosixProcess later;
        // The socket file outlives the instance, but nobody answers, and the events that follow
        // reach no handler.
        EXPECT_FALSE(later.askRunningInstance("ChannelTest"));
        events();
        EXPECT_EQ(asked, 1);
    }
    // The next instance takes the place of the socket left behind.
    {
        int askedNext = 0;
        platform::PosixProcess next, later;
        // A stale socket left under the name does not stop a new instance from answering.
        ASSERT_TRUE(next.answerOtherStarts("ChannelTest", [&] { ++askedNext; }));
        EXPECT_TRUE(later.askRunningInstance("ChannelTest"));
        for (int i = 0; i < 200 && askedNext == 0; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_EQ(askedNext, 1);
    }
    // Anything else in the socket's place is left alone, and the channel stays shut.
    dir.write("Planted.socket", "keep");
    // A regular file in the socket's place makes answering fail, and the file keeps its content.
    EXPECT_FALSE(platform::PosixProcess().answerOtherStarts("Planted", [] {}));
    EXPECT_EQ(dir.read("Planted.socket"), "keep");

    // A folder others may enter or write to is no place for it, on either side.
    std::filesystem::permissions(dir.path(),
                                 std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
                                     std::filesystem::perms::others_read |
                                     std::filesystem::perms::others_exec,
                                 std::filesystem::perm_options::add);
    // With group and others allowed into the folder, answering fails before any socket is created.
    EXPECT_FALSE(platform::PosixProcess().answerOtherStarts("Open", [] {}));
    EXPECT_FALSE(std::filesystem::exists(dir.file("Open.socket")));
    platform::PosixProcess running;
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
    ASSERT_TRUE(running.answerOtherStarts("Open", [] {}));
    // Opening the folder to others after the socket exists makes the asking side refuse it too.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::others_exec,
                                 std::filesystem::perm_options::add);
    EXPECT_FALSE(platform::PosixProcess().askRunningInstance("Open"));
    unsetenv("XDG_RUNTIME_DIR");
}

TEST(FakeProcess, EndNowUnwindsAndStartsFollowTheScript) {
    FakePlatform fakes;
    // The fake endNow records code 2 and throws EndedNow, which unwinds the caller instead of
    // ending the program.
    EXPECT_THROW(platform::Process::get().endNow(2), platform::fake::EndedNow);
    EXPECT_EQ(fakes.process.ended, 2);
    // With no onStart set, this start raises VbError.
    EXPECT_THROW(platform::Process::get().start("/no/such/file", {}), platform::VbError);
    // An onStart that returns no ProcessExit stands for a process that never ends.
    fakes.process.onStart = [](const auto&) { return std::optional<platform::ProcessExit>{}; };
    const auto id = platform::Process::get().start("/no/such/file", {"-Extract"});
    const auto before = fakes.clock.elapsed();
    EXPECT_EQ(platform::Process::get().waitFor(id, 10000), std::nullopt);
    // Waiting on it gives nothing, after the fake clock has moved by the full 10000 ms.
    EXPECT_EQ(fakes.clock.elapsed() - before, 10000u);
}
