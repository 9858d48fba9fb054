// SPDX-License-Identifier: GPL-3.0-or-later
#include "TempFolder.h"
#include "TestSounds.h"

#include "platform/Sound.h"
#include "platform/sdl/SdlSound.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

// Polls `condition` for up to `ms` milliseconds.
template <typename F> bool waitUntil(F condition, int ms = 5000) {
    // The condition is checked every 5 ms. The result is true as soon as it holds, and false once
    // the deadline has passed without it.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace

// The verb is lowercased, and the device must be one non-empty, double-quoted path. Plain words
// after it pass ("type mpegvideo"). A newline, an inner quote, a second quoted path or a NUL byte
// rejects the whole text.
TEST(MediaCommand, SplitsVerbAndQuotedDevice) {
    using platform::MediaCommand;
    struct Case {
        std::string text;
        std::optional<MediaCommand> parsed;
    } cases[] = {
        {"play \"/a b/c.wav\"", MediaCommand{"play", "/a b/c.wav"}},
        {"CLOSE \"/x.wav\"", MediaCommand{"close", "/x.wav"}},
        {"  open   \"/x.mp3\" type mpegvideo", MediaCommand{"open", "/x.mp3"}},
        {"play /x.wav", std::nullopt},
        {"play \"/x.wav", std::nullopt},
        {"play \"\"", std::nullopt},
        {"", std::nullopt},
        // No second command can ride along, and no path is cut short.
        {"play \"/x.wav\"\nplay \"/y.wav\"", std::nullopt},
        {"play \"/x\ny.wav\"", std::nullopt},
        {"play \"/x.wav\" \n", std::nullopt},
        {"play \"/it\"s.wav\"", std::nullopt},
        {"play \"/x.wav\" \"/y.wav\"", std::nullopt},
        {std::string("play \"/x.wav") + '\0' + ".mp3\"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::parseMediaCommand(c.text), c.parsed) << c.text;
}

// Each file path is its own device, so several can play at once. close and stop each silence only
// their own device. A missing or undecodable file gives CannotOpen, play without open gives
// NotOpen, and an unknown verb gives BadCommand.
TEST(SdlSound, DevicesAreFilesThatOverlapRestartAndStaySilentWhenMissing) {
    TempFolder dir;
    dir.write("a.wav", wav(3000));
    dir.write("b.wav", wav(3000));
    dir.write("bad.wav", "not a sound at all");
    const std::string a = dir.file("a.wav"), b = dir.file("b.wav");
    // The dummy driver lets SDL open an audio device on a machine with no sound hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    platform::SdlSound sound;
    auto send = [&](const std::string& s) { return sound.sendString(s); };

    ASSERT_EQ(send("open \"" + a + "\""), platform::mci::Ok);
    EXPECT_EQ(send("play \"" + a + "\""), platform::mci::Ok);
    EXPECT_EQ(send("open \"" + b + "\""), platform::mci::Ok);
    EXPECT_EQ(send("play \"" + b + "\""), platform::mci::Ok);
    EXPECT_TRUE(sound.isPlaying(a));
    EXPECT_TRUE(sound.isPlaying(b)) << "two files sound at the same time";

    EXPECT_EQ(send("close \"" + a + "\""), platform::mci::Ok);
    EXPECT_FALSE(sound.isPlaying(a));
    EXPECT_TRUE(sound.isPlaying(b));
    EXPECT_EQ(send("open \"" + a + "\""), platform::mci::Ok);
    EXPECT_EQ(send("play \"" + a + "\""), platform::mci::Ok);
    EXPECT_TRUE(sound.isPlaying(a)) << "close + open + play starts it again";

    EXPECT_EQ(send("stop \"" + b + "\""), platform::mci::Ok);
    EXPECT_FALSE(sound.isPlaying(b));

    EXPECT_EQ(send("open \"" + dir.file("missing.wav") + "\""), platform::mci::CannotOpen);
    EXPECT_EQ(send("play \"" + dir.file("missing.wav") + "\""), platform::mci::NotOpen);
    EXPECT_EQ(send("open \"" + dir.file("bad.wav") + "\""), platform::mci::CannotOpen);
    EXPECT_EQ(send("seek \"" + a + "\" to start"), platform::mci::BadCommand);
}

TEST(SdlSound, LetsGoOfTheAudioDeviceOnceQuietAndTakesItBackForTheNextSound) {
    TempFolder dir;
    dir.write("a.wav", wav(100));
    const std::string a = "\"" + dir.file("a.wav") + "\"";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    platform::SdlSound sound(150);
    // libraryLoaded is static: false before the first sound, true once one plays, and false again
    // after a successful release.
    EXPECT_FALSE(platform::SdlSound::libraryLoaded()) << "no sound library before the first sound";
    ASSERT_EQ(sound.sendString("open " + a), platform::mci::Ok);
    ASSERT_EQ(sound.sendString("play " + a), platform::mci::Ok);
    EXPECT_TRUE(sound.audioOpen());
    EXPECT_TRUE(platform::SdlSound::libraryLoaded());

    const auto deadline = sound.idleDeadline();
    // Releasing while a sound plays fails and pushes the idle deadline later.
    EXPECT_FALSE(sound.releaseWhenQuiet()) << "a sound still plays";
    EXPECT_TRUE(sound.audioOpen());
    EXPECT_GT(sound.idleDeadline(), deadline) << "the idle time starts again";

    ASSERT_TRUE(waitUntil([&] { return !sound.isPlaying(dir.file("a.wav")); }));
    EXPECT_TRUE(sound.releaseWhenQuiet());
    EXPECT_FALSE(sound.audioOpen()) << "closed once the sound had ended";
    EXPECT_FALSE(platform::SdlSound::libraryLoaded()) << "the library and the decoded sound go too";
    // After a release, stop still succeeds, and play reopens the device and the file without a new
    // open.
    EXPECT_EQ(sound.sendString("stop " + a), platform::mci::Ok);
    EXPECT_EQ(sound.sendString("play " + a), platform::mci::Ok);
    EXPECT_TRUE(sound.audioOpen());
    EXPECT_TRUE(sound.isPlaying(dir.file("a.wav")));
}

// With a driver that cannot open, open and play answer NoDevice. releaseWhenQuiet succeeds because
// nothing is held.
TEST(SdlSound, WithoutAnAudioDeviceEveryCommandIsAQuietNoOp) {
    TempFolder dir;
    dir.write("a.wav", wav(100));
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        platform::SdlSound sound;
        EXPECT_EQ(sound.sendString("open \"" + dir.file("a.wav") + "\""), platform::mci::NoDevice);
        EXPECT_EQ(sound.sendString("play \"" + dir.file("a.wav") + "\""), platform::mci::NoDevice);
        EXPECT_FALSE(sound.isPlaying(dir.file("a.wav")));
        EXPECT_TRUE(sound.releaseWhenQuiet()) << "nothing is held";
    }
    // setenv is process-wide, so the dummy driver is put back for later tests. The inner block
    // ends `sound` before that.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}
