// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlayerLoop.h"

#include "platform/ProgramInfo.h"
#include "platform/sdl/SdlSound.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/prctl.h>
#include <unistd.h>

namespace {
const char* const Usage =
    "Usage: SoundPlayer [--idle-ms MS] [--stay] [--debug]\n"
    "Plays the sounds of Mallowkin and Bramblet, which start it: reads media commands from its\n"
    "standard input, one per line (open, play, stop or close, then a file path in double quotes),\n"
    "and ends when its input ends or once nothing has played for MS milliseconds (5000).\n"
    "\n"
    "  --idle-ms MS  the quiet time after which it ends\n"
    "  --stay        after the quiet time, let go of the sound device and wait for the next\n"
    "                command instead of ending\n"
    "  --debug       say once on standard error why sounds are off, when they are\n"
    "  --help        show this text\n"
    "  --version     show the version\n";

int badArguments(const char* why) {
    std::fprintf(stderr, "SoundPlayer: %s\n%s", why, Usage);
    return 2;
}
} // namespace

int main(int argc, char** argv) {
    if (const auto answered =
            platform::answerInfoRequest(argc, argv, "SoundPlayer", MK_VERSION_TEXT, Usage, stdout))
        return *answered;
    int idleMs = 5000;
    bool debugging = false;
    auto whenQuiet = player::WhenQuiet::Leave;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--debug") == 0) {
            debugging = true;
            continue;
        }
        if (std::strcmp(argv[i], "--stay") == 0) {
            whenQuiet = player::WhenQuiet::Stay;
            continue;
        }
        if (std::strcmp(argv[i], "--idle-ms") != 0)
            return badArguments("unknown argument");
        char* end = nullptr;
        const long value = i + 1 < argc ? std::strtol(argv[i + 1], &end, 10) : -1;
        if (value < 0 || value > 3600 * 1000 || end == argv[i + 1] || *end != '\0')
            return badArguments("--idle-ms takes a number of milliseconds");
        idleMs = static_cast<int>(value);
        ++i;
    }
    // The program that started it plays nothing more once it has gone, however it ended. Its end
    // also ends the input, which covers an end before this line.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    platform::SdlSound sound(idleMs);
    // Without a device every command is a no-op; a user who debugs hears nothing and reads why,
    // in the "Name: value" lines of Debug.log. Anyone else is told nothing: silence is the
    // machine's own state, not a fault of the buddy.
    if (debugging)
        sound.onAudioMissing([](const std::string& why) {
            std::fprintf(stderr, "Sounds: off (no sound device: %s)\n",
                         why.empty() ? "none found" : why.c_str());
        });
    sound.keepLibraryWhenQuiet(whenQuiet == player::WhenQuiet::Stay);
    // Started because a sound is coming: the library and the device are taken while the first
    // command is on its way, not after it has come.
    sound.prepare();
    player::runPlayer(STDIN_FILENO, sound, whenQuiet);
    return 0;
}
