// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace platform {
class SdlSound;
}

namespace player {

// What a player does once `sound` has been quiet for its idle time.
enum class WhenQuiet {
    // It ends. It first shuts its input, so the writer learns of it (its next write fails) rather
    // than losing commands to a player that no longer reads; what arrived before that is still
    // carried out.
    Leave,
    // It lets go of the device and sleeps until the next command, without a wake-up meanwhile:
    // that sound then needs no new process and no loading of the sound library.
    Stay,
};

// Carries out the media command lines ("play \"/path/x.wav\"", one per line) read from `input`
// on `sound`, and returns when the input ends (whoever writes them has gone) or, with
// WhenQuiet::Leave, once `sound` has been quiet for its idle time.
void runPlayer(int input, platform::SdlSound& sound, WhenQuiet whenQuiet = WhenQuiet::Leave);

} // namespace player
