// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlayerLoop.h"

#include "platform/sdl/SdlSound.h"
#include "platform/tests/TempFolder.h"
#include "platform/tests/TestSounds.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <sys/socket.h>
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
