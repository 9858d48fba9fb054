// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "../Sound.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class QSocketNotifier;

namespace platform {

// Sound played by the sound player helper (SoundPlayer), so that the sound library and the audio
// back ends it brings never load into this program. The player is started at the first command
// that needs sound, takes the commands as lines on a local socket and ends by itself once it has
// been quiet for a while, or when this program ends.
//
// A sound never holds up the caller: each command goes out without waiting, and is dropped when
// the player has not taken the ones before (it hangs, or is far behind: a late sound is no better
// than none). A player that has ended, or is ending, is started again, and is told the devices
// that are open here first, so a "play" after a while of quiet still finds its device.
// sendString answers what is known here: BadCommand, NotOpen, or Ok; a file that does not play
// and a machine without sound are silent, as is a player that cannot be started at all.
class PlayerSound : public Sound {
public:
    // `program` is the player's file, `arguments` its arguments (tests give a short idle time).
    explicit PlayerSound(std::string program, std::vector<std::string> arguments = {});
    ~PlayerSound() override;
    PlayerSound(const PlayerSound&) = delete;
    PlayerSound& operator=(const PlayerSound&) = delete;

    int sendString(std::string_view command) override;
    // Players started from now on are told to say why sounds are off (--debug).
    void setDebugging(bool debugging) override { debugging_ = debugging; }
    // Starts a player, told the open devices, when none is running.
    void prepare() override;

    // The process id of the player commands go to, 0 before the first one; for tests.
    long playerId() const { return player_; }

private:
    struct Watch;
    // Sends whole lines, starting a player first when none is running and `start` is set.
    void send(const std::string& lines, bool start);
    bool startPlayer();
    bool deliver(const std::string& lines);
    void leavePlayer();
    void watchEnd(long id);
    void reapEnded();

    std::string program_;
    std::vector<std::string> arguments_;
    // Open here: in the player, or to be opened in the next one.
    std::set<std::string> devices_;
    // To the player; -1 while none runs.
    int socket_ = -1;
    long player_ = 0;
    // The player cannot be started: sound is a quiet no-op.
    bool unavailable_ = false;
    bool debugging_ = false;
    // Players not yet reaped.
    std::map<long, std::unique_ptr<Watch>> running_;
};

} // namespace platform
