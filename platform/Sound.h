// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Service.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Sound through media control strings: "open", "play", "stop" or "close" followed by the device,
// a file path in double quotes. The path names the device, so different files sound at the same
// time while "close" + "open" + "play" of one file restarts it. Nothing raises: a missing or
// unplayable file, or a machine without a sound device, gives silence.
class Sound : public Service<Sound> {
public:
    // Carries out one command string; 0 when it was carried out, otherwise a nonzero code that
    // callers are free to ignore.
    virtual int sendString(std::string_view command) = 0;
    // Whether the program is being debugged: the sound system may then say once on standard
    // error why sounds are off. Quiet otherwise.
    virtual void setDebugging(bool debugging) { (void)debugging; }
    // A sound is likely soon: get ready to play it (the sound system started and its device
    // taken) without playing anything, so that it starts on time. A no-op where there is nothing
    // to get ready.
    virtual void prepare() {}
};

// A command string split into its verb and its device (the path between the quotes).
struct MediaCommand {
    std::string verb;   // lower case: "open", "play", "stop", "close", ...
    std::string device; // the path without its quotes
    bool operator==(const MediaCommand&) const = default;
};

// Splits "play \"/a b/c.wav\""; nothing when the string has no verb or no quoted device, when a
// quote follows the device (a path with a quote in it), or when it holds a line break or a NUL.
std::optional<MediaCommand> parseMediaCommand(std::string_view command);

// Result codes of sendString.
namespace mci {
inline constexpr int Ok = 0;
inline constexpr int BadCommand = 1; // not a command string this layer understands
inline constexpr int NotOpen = 2;    // play/stop/close of a device that is not open
inline constexpr int CannotOpen = 3; // missing or unplayable file
inline constexpr int NoDevice = 4;   // no sound output on this machine
} // namespace mci

} // namespace platform
