// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace platform {
class SdlSound;
}

namespace player {

// Carries out the media command lines ("play \"/path/x.wav\"", one per line) read from `input`
// on `sound`, and returns when the input ends (whoever writes them has gone) or once `sound` has
// been quiet for its idle time. A player that leaves for quiet first shuts its input, so the
// writer learns of it (its next write fails) rather than losing commands to a player that no
// longer reads; what arrived before that is still carried out.
void runPlayer(int input, platform::SdlSound& sound);

} // namespace player
