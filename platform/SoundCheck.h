// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>

namespace platform {

class SdlLibrary;

// Tells whether sound files decode with the same sound library, and the same call, that plays a
// buddy's sounds: an unpacked sound is named "*.wav" and loaded whole, its format taken from its
// content (WAV, MP3, ...). Needs no sound device: when this process has no audio open, the
// decoding runs on the library's silent driver for as long as the object lives.
class SoundCheck {
public:
    SoundCheck();
    ~SoundCheck();
    SoundCheck(const SoundCheck&) = delete;
    SoundCheck& operator=(const SoundCheck&) = delete;

    // On failure `why`, when given, receives the library's reason.
    bool decodes(const std::string& path, std::string* why = nullptr);

private:
    std::unique_ptr<SdlLibrary> library_;
    bool ownSubsystem_ = false;
    bool ownDevice_ = false;
    std::string setupError_;
};

} // namespace platform
