// SPDX-License-Identifier: GPL-3.0-or-later
#include "TempFolder.h"
#include "TestSounds.h"

#include "platform/posix/PlayerSound.h"
#include "tests/e2e/WaitUntil.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>

using platform::PlayerSound;
namespace mci = platform::mci;

namespace {

// Reads a /proc file of the given process. The result is empty once the process is reaped.
std::string procFile(long id, const char* name) {
    return recordedFrom("/proc/" + std::to_string(id) + "/" + name);
}
// Ended (a zombie, or reaped) or not.
bool running(long id) {
    // A zombie counts as ended, so true means the process exists and its State line is not Z.
    const std::string status = procFile(id, "status");
    return !status.empty() && status.find("\nState:\tZ") == std::string::npos;
}
bool reaped(long id) {
    // A process counts as reaped once its /proc entry is gone, meaning someone collected its exit.
    return !std::filesystem::exists("/proc/" + std::to_string(id));
}
// How many zero bytes end `output`: the silence after the last sound.
std::size_t silenceAtEnd(const std::string& output) {
    // For "ab\0\0\0", last is 1 and 5 - 1 - 1 gives 3. Output made only of zeros counts as silence
    // for its whole length.
    const std::size_t last = output.find_last_not_of('\0');
    return last == std::string::npos ? output.size() : output.size() - last - 1;
}

class PlayerSoundTest : public ::testing::Test {
protected:
    // The disk audio driver makes SDL write what it mixes to a file instead of a device, so the
    // tests can hear a sound by reading that file.
    void SetUp() override {
        dir.write("a.wav", wav(200));
        setenv("SDL_AUDIODRIVER", "disk", 1);
        recordTo("first.raw");
    }
    // The driver is set back to dummy instead of being unset, so later players make no sound.
    void TearDown() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    // Where the next player started writes what it mixes.
    void recordTo(const std::string& name) { setenv("SDL_DISKAUDIOFILE", dir.file(name).c_str(), 1); }
    // Commands take their file path in double quotes.
    std::string quoted(const std::string& name) const { return "\"" + dir.file(name) + "\""; }
    // Writes a shell script that only its owner can run, and returns its path for use as a fake
    // player.
    std::string script(const std::string& name, const std::string& body) const {
        dir.write(name, "#!/bin/sh\n" + body + "\n");
        std::filesystem::permissions(dir.file(name), std::filesystem::perms::owner_all);
        return dir.file(name);
    }

    TempFolder dir;
};

} // namespace

TEST_F(PlayerSoundTest, MixesInTheHelperAndNeverLoadsTheSoundLibraryHere) {
    const std::string a = quoted("a.wav");
    long id = 0;
    {
        PlayerSound sound(SOUND_PLAYER);
        // A play without an open fails, and it must not start a player.
        EXPECT_EQ(sound.sendString("play " + a), mci::NotOpen);
        EXPECT_EQ(sound.playerId(), 0) << "nothing to play, nothing started";
        EXPECT_EQ(sound.sendString("open " + a), mci::Ok);
        EXPECT_EQ(sound.sendString("play " + a), mci::Ok);
        id = sound.playerId();
        ASSERT_NE(id, 0);
        ASSERT_TRUE(waitUntil([&] { return sounds(recordedFrom(dir.file("first.raw"))); }))
            << "the sound was not mixed";
        // The test process's memory map must not list libSDL2, because mixing happens in the
        // player process.
        EXPECT_EQ(procFile(::getpid(), "maps").find("libSDL2"), std::string::npos);

        // Once it has ended, close + open + play sounds it again.
        ASSERT_TRUE(waitUntil([&] { return silenceAtEnd(recordedFrom(dir.file("first.raw"))) > 32 * 1024; }));
        // The next wait looks only past this offset, so sound from the first play cannot satisfy
        // it.
        const std::size_t before = recordedFrom(dir.file("first.raw")).size();
        EXPECT_EQ(sound.sendString("close " + a), mci::Ok);
        EXPECT_EQ(sound.sendString("open " + a), mci::Ok);
        EXPECT_EQ(sound.sendString("play " + a), mci::Ok);
        EXPECT_TRUE(waitUntil([&] { return sounds(recordedFrom(dir.file("first.raw"), before)); }));
        EXPECT_EQ(sound.playerId(), id) << "one player for all of it";
    }
    // The sound object is gone here, and its player must end. A zombie counts as ended, and the
    // test reaps it itself.
    EXPECT_TRUE(waitUntil([&] { return !running(id); })) << "the player outlived the sound service";
    ::waitpid(static_cast<pid_t>(id), nullptr, 0);
}

TEST_F(PlayerSoundTest, APlayerThatEndedForQuietIsReapedAndTheNextKnowsTheOpenDevices) {
    const std::string a = quoted("a.wav");
    // --idle-ms 200 makes the player quit after 200 ms with nothing to play.
    PlayerSound sound(SOUND_PLAYER, {"--idle-ms", "200"});
    EXPECT_EQ(sound.sendString("open " + a), mci::Ok);
    EXPECT_EQ(sound.sendString("play " + a), mci::Ok);
    const long first = sound.playerId();
    // Reaped, not just ended, shows that PlayerSound collected the exited player.
    ASSERT_TRUE(waitUntil([&] { return reaped(first); })) << "not ended after the idle time, or not reaped";
    EXPECT_TRUE(sounds(recordedFrom(dir.file("first.raw"))));
    // A stop is answered without starting a player, so the id stays the same.
    EXPECT_EQ(sound.sendString("stop " + a), mci::Ok);
    EXPECT_EQ(sound.playerId(), first) << "stopping needs no player";

    // The next player records to a separate file, so its sound cannot be mistaken for the first
    // player's.
    recordTo("second.raw");
    EXPECT_EQ(sound.sendString("play " + a), mci::Ok);
    EXPECT_NE(sound.playerId(), first);
    // The replacement player can play only if it was given the earlier open.
    EXPECT_TRUE(waitUntil([&] { return sounds(recordedFrom(dir.file("second.raw"))); }))
        << "the new player was not told the open device";
}

TEST_F(PlayerSoundTest, AKilledPlayerIsReplacedByTheNextCommand) {
    const std::string a = quoted("a.wav");
    PlayerSound sound(SOUND_PLAYER);
    EXPECT_EQ(sound.sendString("open " + a), mci::Ok);
    const long first = sound.playerId();
    ::kill(static_cast<pid_t>(first), SIGKILL);
    // The kill is asynchronous, so the test waits until the player has ended before sending the
    // next command.
    ASSERT_TRUE(waitUntil([&] { return !running(first); }));

    EXPECT_EQ(sound.sendString("play " + a), mci::Ok);
    EXPECT_NE(sound.playerId(), first);
    EXPECT_TRUE(waitUntil([&] { return sounds(recordedFrom(dir.file("first.raw"))); }));
    // The dead player must be collected as well as replaced.
    EXPECT_TRUE(waitUntil([&] { return reaped(first); })) << "the killed player is left a zombie";
}

TEST_F(PlayerSoundTest, NeverWaitsForAPlayerThatDoesNotRead) {
    const std::string a = quoted("a.wav");
    // The script never reads its input, so the pipe to it fills and stays full.
    PlayerSound sound(script("stuck.sh", "exec sleep 60"));
    EXPECT_EQ(sound.sendString("open " + a), mci::Ok);
    const long stuck = sound.playerId();
    // Far more than its input holds: the rest is dropped, and no call waits.
    int refused = 0;
    // 5000 commands is far more than the pipe holds. Every call must still return Ok at once and
    // not block.
    for (int i = 0; i < 5000; ++i)
        refused += sound.sendString("play " + a) != mci::Ok;
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(sound.playerId(), stuck) << "a slow player is not replaced";

    ::kill(static_cast<pid_t>(stuck), SIGKILL);
    ASSERT_TRUE(waitUntil([&] { return !running(stuck); }));
    EXPECT_EQ(sound.sendString("play " + a), mci::Ok);
    const long next = sound.playerId();
    // Once the stuck player has gone, the next command starts a new one.
    EXPECT_NE(next, stuck) << "a player that has gone is replaced";
    ::kill(static_cast<pid_t>(next), SIGKILL);
    EXPECT_TRUE(waitUntil([&] { return reaped(stuck) && reaped(next); }));
}

// The fake player copies its input to the file named by its first argument, so the file shows
// exactly what the player was sent.
TEST_F(PlayerSoundTest, APathCarriesNoSecondCommand) {
    const std::string record = dir.file("record.txt");
    PlayerSound sound(script("record.sh", "exec cat >\"$1\""), {record});
    const struct {
        std::string command;
        int code;
    } cases[] = {
        {"open \"/s/a.wav\" type waveaudio", mci::Ok},
        {"open \"/s/b.wav\"\nplay \"/s/c.wav\"", mci::BadCommand},
        {"open \"/s/x\nplay \"/s/c.wav\"", mci::BadCommand},
        {"open \"/s/it\"s.wav\"", mci::BadCommand},
        {"open \"/s/it\" ; play \"/s/c.wav\"", mci::BadCommand},
        {"seek \"/s/a.wav\"", mci::BadCommand},
        {"play \"/s/b.wav\"", mci::NotOpen},
        {"PLAY \"/s/a.wav\"", mci::Ok},
        {"close \"/s/a.wav\"", mci::Ok},
        {"stop \"/s/a.wav\"", mci::NotOpen},
    };
    // A newline, an inner quote or a semicolon in the command makes it bad, as does an unknown
    // verb such as seek. A play or stop of a file that is not open gives NotOpen.
    for (const auto& c : cases)
        EXPECT_EQ(sound.sendString(c.command), c.code) << c.command;
    // Only the accepted commands reach the player. The expected text shows "type waveaudio"
    // dropped and PLAY sent as play.
    const std::string expected = "open \"/s/a.wav\"\nplay \"/s/a.wav\"\nclose \"/s/a.wav\"\n";
    // The result of the wait is not checked here. The EXPECT below reports the actual text if it
    // never matched.
    waitUntil([&] { return dir.read("record.txt") == expected; });
    EXPECT_EQ(dir.read("record.txt"), expected);
}

TEST_F(PlayerSoundTest, WithoutItsPlayerSoundIsAQuietNoOp) {
    const std::string a = quoted("a.wav");
    // No file exists at that path, so open and play report Ok without starting anything. Playing a
    // file that was never opened still gives NotOpen.
    PlayerSound sound(dir.file("no-player"));
    EXPECT_EQ(sound.sendString("open " + a), mci::Ok);
    EXPECT_EQ(sound.sendString("play " + a), mci::Ok);
    EXPECT_EQ(sound.sendString("play " + quoted("b.wav")), mci::NotOpen);
    EXPECT_EQ(sound.playerId(), 0);
}

// Debugging is handed on to the players started from then on, which then say why sounds are off.
TEST_F(PlayerSoundTest, APlayerStartedWhileDebuggingIsToldSo) {
    const struct {
        bool debugging;
        std::string arguments;
    } cases[] = {
        {false, "--idle-ms 60000\n"},
        {true, "--idle-ms 60000 --debug\n"},
    };
    for (const auto& c : cases) {
        const std::string record = c.debugging ? "debugging.txt" : "quiet.txt";
        // The script records its arguments and then drains its input, so the player stays alive
        // for the commands.
        PlayerSound sound(script("args.sh", "echo \"$@\" >\"" + dir.file(record) + "\"; exec cat >/dev/null"),
                          {"--idle-ms", "60000"});
        // Debugging is set before the first command. The expected argument lines show --debug
        // appended after the given arguments.
        sound.setDebugging(c.debugging);
        EXPECT_EQ(sound.sendString("open " + quoted("a.wav")), mci::Ok);
        waitUntil([&] { return dir.read(record) == c.arguments; });
        EXPECT_EQ(dir.read(record), c.arguments) << c.debugging;
    }
}
