// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlayerLoop.h"

#include "platform/sdl/SdlSound.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace player {

namespace {

// A line longer than any path is no command: it is skipped up to its end.
constexpr std::size_t MaxLine = 64 * 1024;

// The lines read so far, carried out as each one is complete.
class Lines {
public:
    explicit Lines(platform::SdlSound& sound) : sound_(sound) {}

    void take(const char* bytes, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            const char c = bytes[i];
            if (c != '\n') {
                if (pending_.size() < MaxLine)
                    pending_.push_back(c);
                else
                    overlong_ = true;
                continue;
            }
            if (!overlong_)
                sound_.sendString(pending_);
            pending_.clear();
            overlong_ = false;
        }
    }

private:
    platform::SdlSound& sound_;
    std::string pending_;
    bool overlong_ = false;
};

int msUntil(std::chrono::steady_clock::time_point deadline) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return static_cast<int>(std::clamp<long long>(left.count(), 0, 60 * 60 * 1000));
}

enum class Read { Some, Nothing, End };

// Reads what `input` holds now, or waits for it up to `timeoutMs`.
Read readInput(int input, int timeoutMs, Lines& lines) {
    pollfd watch{input, POLLIN, 0};
    const int ready = ::poll(&watch, 1, timeoutMs);
    if (ready < 0)
        return errno == EINTR ? Read::Some : Read::End;
    if (ready == 0)
        return Read::Nothing;
    char buffer[MaxLine];
    const ssize_t n = ::read(input, buffer, sizeof buffer);
    if (n > 0) {
        lines.take(buffer, static_cast<std::size_t>(n));
        return Read::Some;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN))
        return Read::Some;
    return Read::End;
}

} // namespace

void runPlayer(int input, platform::SdlSound& sound, WhenQuiet whenQuiet) {
    Lines lines(sound);
    bool reading = true;
    for (;;) {
        // A staying player with nothing held waits for its next command alone.
        const bool resting = whenQuiet == WhenQuiet::Stay && !sound.audioOpen();
        const int wait = resting ? -1 : msUntil(sound.idleDeadline());
        if (reading) {
            const Read read = readInput(input, wait, lines);
            if (read == Read::End)
                return;
            if (read == Read::Some)
                continue;
        } else if (wait > 0) {
            ::poll(nullptr, 0, wait);
            continue;
        }
        if (!sound.releaseWhenQuiet() || whenQuiet == WhenQuiet::Stay)
            continue;
        if (!reading)
            return;
        // Quiet for the idle time: from here on every write to us fails (on a socket; a pipe
        // cannot be shut from this end), and what came before that is still played out.
        ::shutdown(input, SHUT_RD);
        reading = false;
        bool more = false;
        for (Read read; (read = readInput(input, 0, lines)) == Read::Some;)
            more = true;
        if (!more)
            return;
    }
}

} // namespace player
