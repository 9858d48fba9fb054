// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlayerLoop.h"

#include "platform/sdl/SdlSound.h"
#include "platform/tests/TempFolder.h"
#include "platform/tests/TestSounds.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// The two ends of the local socket a buddy writes its commands to.
struct Channel {
    int buddy = -1, player = -1;
    Channel() {
        int ends[2];
        EXPECT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends), 0);
        buddy = ends[0];
        player = ends[1];
    }
    ~Channel() {
        for (int fd : {buddy, player})
            if (fd >= 0)
                ::close(fd);
    }
    ssize_t write(const std::string& bytes) const {
        return ::send(buddy, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    }
};

// Whether `done` held within 15 s, looked at every 10 ms.
bool waitFor(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// What another thread may look at while the player runs: the sound library's audio thread (there
// while the device is held), and the library itself, in this process.
bool audioThreadRuns() {
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (std::getline(comm, name) && name.rfind("SDLAudio", 0) == 0)
            return true;
    }
    return false;
}
bool mixerMapped() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("libSDL2_mixer") != std::string::npos)
            return true;
    return false;
}

} // namespace

TEST(PlayerLoop, CarriesOutEachLineAsItCompletesAndEndsWithItsInput) {
    TempFolder dir;
    dir.write("a.wav", wav(3000));
    dir.write("b.wav", wav(3000));
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    platform::SdlSound sound(60000);
    Channel channel;
    const std::string a = "\"" + dir.file("a.wav") + "\"", b = "\"" + dir.file("b.wav") + "\"";
    // A line may come in parts; a quote inside a path spoils the line.
    EXPECT_GT(channel.write("open " + a + "\nplay " + a.substr(0, 5)), 0);
    EXPECT_GT(channel.write(a.substr(5) + "\nopen " + b + "\nplay \"" + b + "\"\n"), 0);
    ::close(channel.buddy);
    channel.buddy = -1;
    player::runPlayer(channel.player, sound); // ends when the writer has gone, a sound still playing
    EXPECT_TRUE(sound.isPlaying(dir.file("a.wav")));
    EXPECT_FALSE(sound.isPlaying(dir.file("b.wav"))) << "\"\"path\"\" is no command";
}

TEST(PlayerLoop, LeavesOnceQuietAndTheWriterLearnsOfIt) {
    TempFolder dir;
    dir.write("a.wav", wav(50));
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    platform::SdlSound sound(100);
    Channel channel;
    const std::string a = "\"" + dir.file("a.wav") + "\"";
    EXPECT_GT(channel.write("open " + a + "\nplay " + a + "\n"), 0);
    player::runPlayer(channel.player, sound); // ends once the sound has played and 100 ms went by
    EXPECT_FALSE(sound.audioOpen());
    errno = 0;
    EXPECT_LT(channel.write("play " + a + "\n"), 0) << "a command after the end is not lost silently";
    EXPECT_EQ(errno, EPIPE);
}

TEST(PlayerLoop, AStayingPlayerLetsGoOfTheDeviceOnceQuietAndPlaysTheNextCommand) {
    TempFolder dir;
    dir.write("a.wav", wav(50));
    dir.write("b.wav", wav(3000));
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    platform::SdlSound sound(100);
    sound.keepLibraryWhenQuiet(true);
    Channel channel;
    const std::string a = "\"" + dir.file("a.wav") + "\"", b = "\"" + dir.file("b.wav") + "\"";
    EXPECT_GT(channel.write("open " + a + "\nplay " + a + "\n"), 0);
    bool released = false, libraryKept = false, retaken = false;
    // The writer: once the player has let go of the device, the next sound; then the end.
    std::thread writer([&] {
        released = waitFor(audioThreadRuns) && waitFor([] { return !audioThreadRuns(); });
        libraryKept = mixerMapped();
        EXPECT_GT(channel.write("open " + b + "\nplay " + b + "\n"), 0) << "the input stays open";
        retaken = waitFor(audioThreadRuns);
        ::shutdown(channel.buddy, SHUT_WR);
    });
    player::runPlayer(channel.player, sound, player::WhenQuiet::Stay); // ends with its input only
    writer.join();
    EXPECT_TRUE(released) << "the device is let go once quiet";
    EXPECT_TRUE(libraryKept) << "the next sound needs no new loading";
    EXPECT_TRUE(retaken);
    EXPECT_TRUE(sound.isPlaying(dir.file("b.wav")));
}
